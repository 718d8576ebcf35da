#include "platform/sdl/SdlBackend.h"
