// SPDX-FileCopyrightText: 2026 The program-of-the-year developers
// SPDX-License-Identifier: MIT
// A WASI (preview 1) system for one run of the program's module in a web
// page: the eight calls it imports, standard input from a function that may
// wait, standard output and error to a function that shows them.
//
// A page cannot block, so the module is asyncified (binaryen's wasm-opt
// --asyncify, with fd_read as the one import that may wait): when fd_read
// has to wait, it unwinds the module's stack into a buffer and returns to
// JavaScript; once the input has come, the module is called again, rewinds
// to where it was, and fd_read is called once more, now with the input.

const ERRNO_SUCCESS = 0;
const ERRNO_BADF = 8;
const ERRNO_SPIPE = 70;
const FILETYPE_CHARACTER_DEVICE = 2;
const RIGHTS_FD_READ = 1n << 1n;
const RIGHTS_FD_WRITE = 1n << 6n;
const ASYNCIFY_REWINDING = 2;
const PAGE_BYTES = 65536;

// What readLine rejects with to end the run as a signal ends a native
// program: run() rejects with it in turn. `signal` says which, for the user.
export class Interrupted extends Error {
  constructor(signal) {
    super(`The program was ${signal}`);
    this.signal = signal;
  }
}

// Thrown by proc_exit to end the run with its status.
class Exit {
  constructor(status) {
    this.status = status;
  }
}

// Runs the module once; resolves to its exit status.
//   readLine(): a promise of the bytes of the next line (a Uint8Array),
//               empty at the end of the input; one that rejects ends the
//               run, which rejects with the same error
//   write(fd, bytes): shows what the program writes on descriptor 1 or 2
export async function run(module, { readLine, write }) {
  let instance;
  let unread = new Uint8Array(0); // input read but not yet taken
  let waiting = null; // the promise of a line fd_read is waiting for
  let asyncifyData = 0;

  const memory = () => new DataView(instance.exports.memory.buffer);
  const bytes = (address, length) => new Uint8Array(instance.exports.memory.buffer, address, length);
  const iovecs = (address, count) => {
    const view = memory();
    return Array.from({ length: count }, (_, i) => ({
      address: view.getUint32(address + 8 * i, true),
      length: view.getUint32(address + 8 * i + 4, true),
    }));
  };

  // Copies what it can of the unread input into the buffers; the count.
  const take = (iovs, count) => {
    let taken = 0;
    for (const { address, length } of iovecs(iovs, count)) {
      const part = unread.subarray(0, length);
      bytes(address, part.length).set(part);
      unread = unread.subarray(part.length);
      taken += part.length;
      if (part.length < length) {
        break;
      }
    }
    return taken;
  };

  const imports = {
    fd_read(fd, iovs, count, nread) {
      if (fd !== 0) {
        return ERRNO_BADF;
      }
      if (instance.exports.asyncify_get_state() === ASYNCIFY_REWINDING) {
        instance.exports.asyncify_stop_rewind();
      } else if (unread.length === 0) {
        waiting = readLine();
        instance.exports.asyncify_start_unwind(asyncifyData);
        return ERRNO_SUCCESS;
      }
      // An empty line is the end of the input: a read of no bytes.
      memory().setUint32(nread, take(iovs, count), true);
      return ERRNO_SUCCESS;
    },
    fd_write(fd, iovs, count, nwritten) {
      if (fd !== 1 && fd !== 2) {
        return ERRNO_BADF;
      }
      let written = 0;
      for (const { address, length } of iovecs(iovs, count)) {
        write(fd, bytes(address, length).slice());
        written += length;
      }
      memory().setUint32(nwritten, written, true);
      return ERRNO_SUCCESS;
    },
    fd_fdstat_get(fd, stat) {
      if (fd > 2) {
        return ERRNO_BADF;
      }
      // A terminal: a character device that cannot seek.
      const view = memory();
      view.setUint8(stat, FILETYPE_CHARACTER_DEVICE);
      view.setUint16(stat + 2, 0, true);
      view.setBigUint64(stat + 8, fd === 0 ? RIGHTS_FD_READ : RIGHTS_FD_WRITE, true);
      view.setBigUint64(stat + 16, 0n, true);
      return ERRNO_SUCCESS;
    },
    fd_seek(fd) {
      return fd > 2 ? ERRNO_BADF : ERRNO_SPIPE;
    },
    fd_close(fd) {
      return fd > 2 ? ERRNO_BADF : ERRNO_SUCCESS;
    },
    environ_sizes_get(count, size) {
      memory().setUint32(count, 0, true);
      memory().setUint32(size, 0, true);
      return ERRNO_SUCCESS;
    },
    environ_get() {
      return ERRNO_SUCCESS;
    },
    proc_exit(status) {
      throw new Exit(status);
    },
  };

  instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: imports });
  // The unwound stack goes to a page of its own at the end of the memory:
  // the C library grows the memory for itself and never reuses that page.
  const page = instance.exports.memory.grow(1);
  asyncifyData = page * PAGE_BYTES;
  memory().setUint32(asyncifyData, asyncifyData + 8, true);
  memory().setUint32(asyncifyData + 4, asyncifyData + PAGE_BYTES, true);

  for (;;) {
    try {
      instance.exports._start();
    } catch (error) {
      if (error instanceof Exit) {
        return error.status;
      }
      throw error;
    }
    if (waiting === null) {
      return 0;
    }
    instance.exports.asyncify_stop_unwind();
    unread = await waiting;
    waiting = null;
    instance.exports.asyncify_start_rewind(asyncifyData);
  }
}
