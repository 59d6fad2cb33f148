/** The controls of stand_in.cpp, which takes the place of the exported functions and of the system's loader. */
final class StandIn {
  /** In place of a status: the function throws std::bad_alloc. */
  static final int OUT_OF_MEMORY = -1;

  /** What the functions hand out unless told otherwise. */
  static final long INSTANCE = 0x1122334455667788L;

  static final int SESSION = 0x51;

  private StandIn() {}

  /** The next exported function answers with this status; those after it succeed again. */
  static native void answer(int status);

  static native void setNewInstanceId(long id);

  static native void setAnyInstanceOpen(boolean open);

  /** The sessions that the library has open; there are none unless told otherwise. */
  static native void setOpenSessions(int... sessions);

  /** The library that is loaded as JAWT; the real one is "libjawt.so". */
  static native void setJawtLibrary(String name);

  static native boolean isJawtLoaded();

  /**
   * The calls since the last time, with their arguments in hexadecimal, separated by "; ". A missing buffer is
   * "null/" and its size.
   */
  static native String takeCalls();

  /** Runs the trampoline on a new native thread and gives its result. */
  static native boolean notify(int session, int flags, int status);

  /** Has the next QIVRegisterEvents report a lost session to its callback before it returns. */
  static native void notifyWhileRegistering();
}
