// Must not build: the link floor has no widgets.
#include <QMessageBox>
