// The browser build: WebGL 2 is GL ES 3.0 with its functions linked in, nothing to load.
#pragma once
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
