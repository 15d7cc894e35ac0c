#include "TestRegistry.h"
