#include "platform/web/save_sync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

#ifdef __EMSCRIPTEN__
const char* persistent_save_folder() { return "/save"; }

void flush_saves() {
    // Module.rumbleSaves (scripts/web/pre.js) coalesces the flushes and tells
    // the page when one fails.
    EM_ASM({ if (Module.rumbleSaves) Module.rumbleSaves.flush(); });
}
#else
const char* persistent_save_folder() { return ""; }
void flush_saves() {}
#endif

}  // namespace eng
