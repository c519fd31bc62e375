#pragma once
// Both function panels in words, as the dialog shows them: its own captions, mode names and scene
// rows, so the words are in the dialog's language.

#include <string>

#include "cli/Json.h"
#include "panels/FunctionPanels.h"

namespace pendrel::cli {

// "Function 1: Go to scene, Go to 3; Single 5", one line per panel, each ended by a newline.
// Function 2's line is "-" while Function 1 takes both inputs.
[[nodiscard]] std::string DescribePanels(const FunctionPanels& panels);

// {"mode": 4, "modeName": "Go to scene", "scene": 3, "sceneText": "Go to 3", "addressType": "single",
//  "address": 5, "addressText": "Single 5"}; scene is the go-to scene or the last scene of a step cycle.
[[nodiscard]] JsonObject PanelJson(const FunctionPanels& panels, Panel panel);

// Adds "function1" and "function2" (null while Function 1 takes both inputs) to `json`.
void AddPanelsJson(JsonObject& json, const FunctionPanels& panels);

}  // namespace pendrel::cli
