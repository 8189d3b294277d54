#include "velk/doctest.h"
