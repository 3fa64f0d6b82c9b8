#include "spawn/Enemy.h"
