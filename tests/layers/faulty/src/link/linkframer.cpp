#include "streamwindow.h"
