#pragma once

namespace bp {
class Engine;

void BuildEngineDemo(Engine& e);
}  // namespace bp
