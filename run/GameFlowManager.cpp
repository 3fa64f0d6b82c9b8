#include "run/GameFlowManager.h"
