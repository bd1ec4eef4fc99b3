#include <iostream>

#include "app/Runner.h"

int main(int argc, char** argv) {
  return zamborra::Runner::Main(argc, argv, std::cout, std::cerr);
}
