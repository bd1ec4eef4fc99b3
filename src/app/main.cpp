/*
 * Takes the locale from the environment, then returns the runner's exit code.
 */
#include <iostream>

#include <engine/core/ProgramLocale.h>

#include "app/Runner.h"

int main(int argc, char** argv) {
  engine::ProgramLocale::SetFromEnvironment();
  return zamborra::Runner::Main(argc, argv, std::cout, std::cerr);
}
