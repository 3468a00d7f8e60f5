// The editor's components, by the names its scene data gives them.
#pragma once

namespace Huebox {

void RegisterEditorComponents();

}  // namespace Huebox
