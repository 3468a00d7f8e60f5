// The editor's components, by the names its scene data gives them.
#pragma once

namespace huebox {

void RegisterEditorComponents();

}  // namespace huebox
