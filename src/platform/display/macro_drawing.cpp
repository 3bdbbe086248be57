// Drawing a graphics macro string: a placement by its lean reader and any other through the
// macro cache, or, with caching off, every string read afresh by the full reader.
#include <string>

#include "platform/display/display.h"
#include "platform/display/macro_cache.h"
#include "platform/display/macro_interpreter.h"
#include "platform/display/macro_reader.h"
#include "platform/display/mode_table.h"
#include "platform/display/placement_reader.h"
#include "platform/error.h"

namespace vex {

void Display::drawMacro(std::string_view macro) {
  if (mode_ == 0) throw IllegalFunctionCall("drawMacro", std::string(macro));
  const MacroCanvas canvas{pen_, pageToWrite(activePage_).pixels.data(), screenMode(mode_),
                           *workspace_};
  if (cache_ == nullptr) {
    MacroInterpreter interpreter(canvas);
    workspace_->commands.clear();
    readMacro(macro, canvas.screen.maxColour, interpreter, workspace_->commands);
    return;
  }
  if (drawPlacement(macro, canvas)) return;
  cache_->draw(macro, canvas);
}

}  // namespace vex
