#include "virtualboard.h"
