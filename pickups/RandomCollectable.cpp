#include "pickups/RandomCollectable.h"
