/*
 * Sets the locale before Runner starts; Runner's result becomes the exit code.
 */
#include <iostream>

#include "app/Runner.h"
#include "platform/core/ProgramLocale.h"

int main(int argc, char** argv) {
  engine::ProgramLocale::SetFromEnvironment();
  return zamborra::Runner::Main(argc, argv, std::cout, std::cerr);
}
