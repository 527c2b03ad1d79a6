#include "production/testwindow.h"
