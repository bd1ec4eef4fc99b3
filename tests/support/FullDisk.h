/*
 * Puts a thin layer between SQLite and the real file system, so that a test can make writes fail
 * at a chosen moment. The constructor registers the layer as the default, so a database opened
 * afterwards without a named layer goes through Open, which places its own header in front of the
 * real file's data. Each file call finds the real file behind that header and hands the work on.
 * Databases opened this way must be closed before the object goes, as their method table lives in
 * it.
 */
#pragma once

#include <sqlite3.h>

#include <atomic>

namespace engine::testing {

// Makes the disk look full to SQLite while alive: becomes the default file system layer, passes
// everything to the real one and answers writes with SQLITE_FULL while `full` is set, as a disk with
// no space left does.
class FullDisk {
 public:
  FullDisk() {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "full-disk";
    // SQLite reserves this many bytes for each open file, so the size has to cover the header here
    // and the real layer's data behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &Open;
    // Open is a static function that gets only the layer's pointer; this is how it finds its
    // object again.
    vfs_.pAppData = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  // The real layer becomes the default again before this one is taken out, so new databases find
  // it and SQLite holds no pointer to a destroyed object.
  ~FullDisk() {
    sqlite3_vfs_register(real_, 1);
    sqlite3_vfs_unregister(&vfs_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // Atomic, so a test can switch it while another thread is writing.
  std::atomic<bool> full{false};

 private:
  // `base` must stay the first member: SQLite knows the file only as an sqlite3_file pointer, and
  // Of casts that pointer back. The real layer's file begins directly behind the struct, in the
  // extra bytes asked for in the constructor.
  struct File {
    sqlite3_file base;
    FullDisk* disk;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static File& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* disk = static_cast<FullDisk*>(vfs->pAppData);
    File& f = Of(file);
    f.disk = disk;
    // The real layer gets its own pointer and its own part of the memory, so it works as if it had
    // been called directly.
    const int rc = disk->real_->xOpen(disk->real_, name, f.real(), flags, outFlags);
    // SQLite closes a file only if its methods are set, so null tells it that there is nothing
    // here to close.
    if (rc != SQLITE_OK || !f.real()->pMethods) {
      f.base.pMethods = nullptr;
      return rc;
    }
    // Starting from a copy takes over the real table's version number, by which SQLite knows
    // whether the shared memory and mapping calls further down may be used.
    disk->methods_ = *f.real()->pMethods;
    // The entries are plain C function pointers, so the lambdas capture nothing and reach their
    // state through the file pointer alone.
    disk->methods_.xClose = [](sqlite3_file* p) { return Of(p).real()->pMethods->xClose(Of(p).real()); };
    disk->methods_.xRead = [](sqlite3_file* p, void* b, int n, sqlite3_int64 at) {
      return Of(p).real()->pMethods->xRead(Of(p).real(), b, n, at);
    };
    disk->methods_.xWrite = [](sqlite3_file* p, const void* b, int n, sqlite3_int64 at) {
      // The write is refused as a whole before the real file sees it, so the file keeps its
      // earlier content. The flag is read at each write and takes effect on files that are already
      // open.
      if (Of(p).disk->full) return SQLITE_FULL;
      return Of(p).real()->pMethods->xWrite(Of(p).real(), b, n, at);
    };
    // Shrinking a file needs no new space and goes through even while `full` is set.
    disk->methods_.xTruncate = [](sqlite3_file* p, sqlite3_int64 size) {
      return Of(p).real()->pMethods->xTruncate(Of(p).real(), size);
    };
    disk->methods_.xSync = [](sqlite3_file* p, int flags) {
      return Of(p).real()->pMethods->xSync(Of(p).real(), flags);
    };
    disk->methods_.xFileSize = [](sqlite3_file* p, sqlite3_int64* size) {
      return Of(p).real()->pMethods->xFileSize(Of(p).real(), size);
    };
    disk->methods_.xLock = [](sqlite3_file* p, int l) {
      return Of(p).real()->pMethods->xLock(Of(p).real(), l);
    };
    disk->methods_.xUnlock = [](sqlite3_file* p, int l) {
      return Of(p).real()->pMethods->xUnlock(Of(p).real(), l);
    };
    disk->methods_.xCheckReservedLock = [](sqlite3_file* p, int* out) {
      return Of(p).real()->pMethods->xCheckReservedLock(Of(p).real(), out);
    };
    disk->methods_.xFileControl = [](sqlite3_file* p, int op, void* arg) {
      return Of(p).real()->pMethods->xFileControl(Of(p).real(), op, arg);
    };
    disk->methods_.xSectorSize = [](sqlite3_file* p) {
      return Of(p).real()->pMethods->xSectorSize(Of(p).real());
    };
    disk->methods_.xDeviceCharacteristics = [](sqlite3_file* p) {
      return Of(p).real()->pMethods->xDeviceCharacteristics(Of(p).real());
    };
    disk->methods_.xShmMap = [](sqlite3_file* p, int pg, int size, int extend, void volatile** out) {
      return Of(p).real()->pMethods->xShmMap(Of(p).real(), pg, size, extend, out);
    };
    disk->methods_.xShmLock = [](sqlite3_file* p, int offset, int n, int flags) {
      return Of(p).real()->pMethods->xShmLock(Of(p).real(), offset, n, flags);
    };
    disk->methods_.xShmBarrier = [](sqlite3_file* p) { Of(p).real()->pMethods->xShmBarrier(Of(p).real()); };
    disk->methods_.xShmUnmap = [](sqlite3_file* p, int del) {
      return Of(p).real()->pMethods->xShmUnmap(Of(p).real(), del);
    };
    disk->methods_.xFetch = [](sqlite3_file* p, sqlite3_int64 at, int n, void** out) {
      return Of(p).real()->pMethods->xFetch(Of(p).real(), at, n, out);
    };
    disk->methods_.xUnfetch = [](sqlite3_file* p, sqlite3_int64 at, void* ptr) {
      return Of(p).real()->pMethods->xUnfetch(Of(p).real(), at, ptr);
    };
    f.base.pMethods = &disk->methods_;
    return rc;
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
};

}  // namespace engine::testing
