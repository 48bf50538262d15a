// Debian ships stb as a shared library; the browser build compiles the parts the game uses.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
