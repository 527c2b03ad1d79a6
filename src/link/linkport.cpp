/*
 * Defines the abstract port's destructor out of line, with default behaviour.
 */
#include "link/linkport.h"

LinkPort::~LinkPort() = default;
