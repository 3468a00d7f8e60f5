#include "engine/storage/DurableFiles.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
void DurableFiles::Persist() {
  // The state lives on the page's Module so that the merging survives
  // re-entries from several writes of one frame.
  EM_ASM({
    var s = Module.durableFiles || (Module.durableFiles = { running: false, again: false, copies: 0 });
    function copy() {
      s.running = true;
      s.again = false;
      FS.syncfs(false, function(error) {
        s.running = false;
        s.copies++;
        if (error) console.error('saving the data folder failed: ' + error);
        if (s.again) copy();
      });
    }
    if (s.running) s.again = true; else copy();
  });
}
#else
void DurableFiles::Persist() {}
#endif

}  // namespace engine
