// The crouch button's script lives in crawl.h; this name stays for its readers.
#pragma once

#include "game/player/crawl.h"
