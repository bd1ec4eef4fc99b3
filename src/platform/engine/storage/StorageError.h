#pragma once

#include <stdexcept>

namespace engine {

// The preference store cannot be opened or written at all; the message names the path and the reason.
// The program stops with it rather than run on without saving the player's progress.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Another running copy of the game holds the store; the message names the data folder.
class StoreInUse : public StorageError {
 public:
  using StorageError::StorageError;
};

}  // namespace engine
