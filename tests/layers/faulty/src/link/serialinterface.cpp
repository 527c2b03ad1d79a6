#include "registers/regwindow.h"
