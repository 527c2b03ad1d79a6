#include "stream/streamwindow.h"
