#pragma once

namespace engine {

class Engine;

// Makes every engine system, in its order; the Engine's constructor calls it. The order is the order
// of creation (they go in reverse) and, among systems of one Order(), the order of their frame phases.
void InstallSystems(Engine& engine);

}  // namespace engine
