// The one translation unit that holds stb_image_write's code. File names are UTF-8 (on
// Windows opened through the wide-character calls).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb_image_write.h>
