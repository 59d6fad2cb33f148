import com.arvex.host.jex.qiv.jexQiv;
import com.arvex.host.jex.qiv.jexQivException;
import java.awt.Canvas;
import java.awt.Component;
import java.awt.Frame;
import java.lang.ref.WeakReference;
import java.lang.reflect.Field;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.Objects;
import java.util.concurrent.Callable;
import java.util.concurrent.FutureTask;
import java.util.concurrent.TimeUnit;

/** Calls every native from a real JVM. Each public instance method is a test; the argument is the library. */
public final class BindingTest {
  private static final int VALID_MOUSE_INPUT = 5;
  private static final int INVALID_MOUSE_INPUT = 6;
  private static final int INVALID_APP_NAME = 10;
  private static final int MEMORY = 12;
  private static final int INVALID_INPUT = 13;
  private static final int INSUFFICIENT_BUFFER_SIZE = 14;
  private static final int INIT_FAILED = 19;
  private static final int UNREGISTER_CALLBACK_FIRST = 21;
  private static final int INVALID_APP_INSTANCE_ID = 23;
  private static final int APP_SESSION_ABORTED = 24;
  private static final int CREATED_NON_SHARED_SESSION = 25;
  private static final int VALID_UNIQUE_MOUSE_INPUT = 31;
  private static final int INVALID_PARAMS = 33;
  private static final int IMAGE_SPANNING_DISPLAYS = 42;
  private static final int INVALID_WINDOW_HANDLE = 43;

  private static final long INSTANCE = StandIn.INSTANCE;
  private static final int SESSION = StandIn.SESSION;
  private static final int IMAGE = 0x80000001;
  private static final int PLACE = 0xB002A001;
  private static final int NO_PLACE = -1;

  private static final jexQiv qiv = new jexQiv();
  private static final Canvas canvas = new Canvas();

  // ---- Arguments, results and statuses -------------------------------------------------------------------

  public void eachNativeCallsItsFunctionAndRaisesItsFailure() throws Exception {
    record Case(String call, Action action) {}
    byte[] bytes = {(byte) 0xF1, 2, 3};
    Case[] cases = {
      new Case("GetVersion", () -> expect(0x04030201, qiv.QIVGetVersion())),
      new Case("Init 9 p\u00e4d 0", () -> expect(INSTANCE, qiv.QIVInit(9, "p\u00e4d"))),
      new Case("Init 4 null ffffffffffffff00", () -> expect(0, qiv.QIVInit(4, -256L))),
      new Case(
          "EstablishSession " + Long.toHexString(windowOf(canvas)) + " ff102030 1122334455667788",
          () -> expect(SESSION, qiv.QIVEstablishSession(canvas, 0xFF102030, INSTANCE))),
      new Case("RegisterEvents 51 3 0", () -> qiv.QIVRegisterEvents(SESSION, 3, new Listener())),
      new Case("SetStreamKey 51 f102", () -> qiv.QIVSetStreamKey(SESSION, (short) 2, bytes)),
      new Case("SubmitFrame 51 7 a001,b002 f10203", () -> qiv.QIVSubmitFrame(SESSION, 7, PLACE, bytes)),
      new Case("SubmitFrame 51 7 null f10203", () -> qiv.QIVSubmitFrame(SESSION, 7, NO_PLACE, bytes)),
      new Case(
          "CreateStdImage 51 null " + Parameters.PACKED + "00000000 0 0",
          () -> qiv.QIVCreateStdImage(SESSION, NO_PLACE, new Parameters())),
      new Case(
          "CreateStdImage 51 a001,b002 " + Parameters.PACKED + "02000100" + "010203040506 0 0",
          () -> qiv.QIVCreateStdImage(SESSION, PLACE, new WithLogo(0x00010002, new byte[] {1, 2, 3, 4, 5, 6}))),
      new Case("RepaintImage 51 80000001", () -> qiv.QIVRepaintImage(SESSION, IMAGE)),
      new Case("ClearInput 51 80000001", () -> qiv.QIVClearInput(SESSION, IMAGE)),
      new Case("SubmitInput 51 80000001 0 null", () -> qiv.QIVSubmitInput(SESSION, IMAGE)),
      new Case(
          "SubmitInput 51 80000001 3 <61><d83d><de00>",
          () -> qiv.QIVSubmitInput(SESSION, IMAGE, "a\ud83d\ude00")),
      new Case(
          "SubmitInput 51 80000001 ffff <61><61><61><61>",
          () -> qiv.QIVSubmitInput(SESSION, IMAGE, "a".repeat(0x10002))),
      new Case(
          "SubmitInputAndGetResponse 51 80000001 10",
          () -> expect(3, qiv.QIVSubmitInputAndGetResponse(SESSION, IMAGE, new byte[16]))),
      new Case(
          "GetImageElementIDs 51 80000001 5 6",
          () -> expect(3, qiv.QIVGetImageElementIDs(SESSION, IMAGE, new int[5], 6))),
      new Case(
          "SendRecv 1122334455667788 7 fffe f10203 8 fffffff7",
          () -> expect(3, qiv.QIVSendRecv(INSTANCE, 7, (short) -2, bytes, new byte[8], -9))),
      new Case(
          "SendRecv 1122334455667788 7 fffe null/0 null/0 fffffff7",
          () -> expect(3, qiv.QIVSendRecv(INSTANCE, 7, (short) -2, new byte[0], new byte[0], -9))),
      new Case("ReleaseImage 51 ffffffff", () -> qiv.QIVReleaseImage(SESSION, -1)),
      new Case("CloseSession 51", () -> qiv.QIVCloseSession(SESSION)),
      new Case("DeInit 1122334455667788", () -> qiv.QIVDeInit(INSTANCE)),
      new Case("DeInit 0", () -> qiv.QIVDeInit()),
    };
    for (Case each : cases) {
      each.action.run();
      expect(each.call, StandIn.takeCalls());

      StandIn.answer(APP_SESSION_ABORTED);
      expect(null, expectRaised(APP_SESSION_ABORTED, each.action).requiredSize);
      StandIn.answer(StandIn.OUT_OF_MEMORY);
      expectRaised(MEMORY, each.action);
      StandIn.takeCalls();
    }
  }

  public void repliesReachTheJavaArrays() throws Exception {
    byte[] response = new byte[4];
    qiv.QIVSubmitInputAndGetResponse(SESSION, IMAGE, response);
    expect(new byte[] {1, 2, 3, 0}, response);

    int[] ids = {9, 9, 9, 9};
    qiv.QIVGetImageElementIDs(SESSION, IMAGE, ids, 2);
    expect(new int[] {1, 2, 3, 9}, ids);

    byte[] both = {9, 9, 9, 9};
    qiv.QIVSendRecv(INSTANCE, 0, (short) 0, both, both, 0);
    expect(new byte[] {1, 2, 3, 9}, both);
  }

  public void aResponseWithoutRoomTellsItsSize() throws Exception {
    byte[] response = new byte[2];
    StandIn.answer(INSUFFICIENT_BUFFER_SIZE);
    Action submit = () -> qiv.QIVSubmitInputAndGetResponse(SESSION, IMAGE, response);
    expect(3, expectRaised(INSUFFICIENT_BUFFER_SIZE, submit).requiredSize);
    expect(new byte[] {1, 2}, response);
  }

  public void onlyAValidPressOrPlainReleaseReturns() throws Exception {
    Action down = () -> expect(VALID_MOUSE_INPUT, qiv.QIVMouseDown(SESSION, IMAGE, PLACE));
    Action up = () -> expect(VALID_MOUSE_INPUT, qiv.QIVMouseUp(SESSION, IMAGE, PLACE));
    Action upEx = () -> qiv.QIVMouseUpEx(SESSION, IMAGE, -1);

    for (Action action : List.of(down, up)) {
      StandIn.answer(VALID_MOUSE_INPUT);
      action.run();
    }
    StandIn.answer(VALID_MOUSE_INPUT);
    expectRaised(VALID_MOUSE_INPUT, upEx);
    expect(
        "MouseDown 51 80000001 a001,b002; MouseUp 51 80000001 a001,b002; MouseUpEx 51 80000001 ffff,ffff",
        StandIn.takeCalls());

    for (Action action : List.of(down, up, upEx)) {
      for (int status : new int[] {0, INVALID_MOUSE_INPUT, VALID_UNIQUE_MOUSE_INPUT}) {
        StandIn.answer(status);
        expectRaised(status, action);
      }
    }
  }

  public void everyStatusHasItsText() throws Exception {
    expect("Text \u21160", qiv.QIVStatusToString(0));
    expect("StatusToString 80 0", StandIn.takeCalls());
    expect("Text \u211633", qiv.QIVStatusToString(INVALID_PARAMS));

    StandIn.answer(INVALID_PARAMS);
    expectRaised(INVALID_PARAMS, () -> qiv.QIVStatusToString(0));
  }

  public void aSessionAcrossDisplaysIsReturnedAndAnInstanceWithoutIdIsNot() throws Exception {
    StandIn.answer(IMAGE_SPANNING_DISPLAYS);
    expect(SESSION, qiv.QIVEstablishSession(canvas, 0, INSTANCE));

    StandIn.setNewInstanceId(0);
    expectRaised(INIT_FAILED, () -> qiv.QIVInit(0, "pad"));
  }

  public void anInstanceThatComesWithAFailureIsClosedBeforeItIsRaised() throws Exception {
    StandIn.answer(CREATED_NON_SHARED_SESSION);
    expectRaised(CREATED_NON_SHARED_SESSION, () -> qiv.QIVInit(8, "pad"));
    expect("Init 8 pad 0; DeInit 1122334455667788", StandIn.takeCalls());

    // Closing instance 0 would close them all.
    StandIn.answer(APP_SESSION_ABORTED);
    expectRaised(APP_SESSION_ABORTED, () -> qiv.QIVInit(8, "pad"));
    expect("Init 8 pad 0", StandIn.takeCalls());
  }

  public void whatCannotBeConvertedNeverReachesTheLibrary() throws Exception {
    record Case(int status, Action action) {}
    byte[] bytes = new byte[16];
    Case[] cases = {
      new Case(INVALID_APP_NAME, () -> qiv.QIVInit(0, null)),
      new Case(INVALID_INPUT, () -> qiv.QIVSubmitInput(SESSION, IMAGE, null)),
      new Case(INVALID_PARAMS, () -> qiv.QIVSendRecv(INSTANCE, 0, (short) 0, null, bytes, 0)),
      new Case(INVALID_PARAMS, () -> qiv.QIVSendRecv(INSTANCE, 0, (short) 0, bytes, null, 0)),
      new Case(INVALID_PARAMS, () -> qiv.QIVSetStreamKey(SESSION, (short) 16, null)),
      new Case(INVALID_PARAMS, () -> qiv.QIVSetStreamKey(SESSION, (short) 17, bytes)),
      new Case(INVALID_PARAMS, () -> qiv.QIVSetStreamKey(SESSION, (short) -1, bytes)),
      new Case(INVALID_PARAMS, () -> qiv.QIVSubmitFrame(SESSION, IMAGE, NO_PLACE, null)),
      new Case(INVALID_PARAMS, () -> qiv.QIVSubmitInputAndGetResponse(SESSION, IMAGE, null)),
      new Case(INVALID_PARAMS, () -> qiv.QIVGetImageElementIDs(SESSION, IMAGE, null, 0)),
      new Case(INVALID_PARAMS, () -> qiv.QIVRegisterEvents(SESSION, 0, null)),
      new Case(INVALID_PARAMS, () -> qiv.QIVRegisterEvents(SESSION, 0, "no such method")),
      new Case(INVALID_PARAMS, () -> create(null)),
      new Case(INVALID_PARAMS, () -> create(new WithoutFontColor())),
      new Case(INVALID_PARAMS, () -> create(new WithLogo(0x00020003, null))),
      new Case(INSUFFICIENT_BUFFER_SIZE, () -> create(new WithLogo(0x00020003, new byte[17]))),
      // In 32 bits, 3 x 43691 x 32768 wraps round to 32768.
      new Case(INSUFFICIENT_BUFFER_SIZE, () -> create(new WithLogo(0x8000AAAB, new byte[32768]))),
      new Case(INVALID_PARAMS, () -> qiv.QIVEstablishSession(null, 0, INSTANCE)),
      new Case(INVALID_WINDOW_HANDLE, () -> qiv.QIVEstablishSession("no component", 0, INSTANCE)),
      new Case(INVALID_WINDOW_HANDLE, () -> qiv.QIVEstablishSession(new Canvas(), 0, INSTANCE)),
    };
    for (Case each : cases) {
      expectRaised(each.status, each.action);
      expect("", StandIn.takeCalls());
    }
  }

  public void theTestParametersNativeIsNotBound() throws Exception {
    try {
      qiv.QIVSetTestParams(new int[1]);
    } catch (UnsatisfiedLinkError expected) {
      return;
    }
    throw new AssertionError("it was bound");
  }

  // ---- JAWT ----------------------------------------------------------------------------------------------

  public void jawtStaysUntilTheLastInstanceHasGone() throws Exception {
    StandIn.setAnyInstanceOpen(true);
    qiv.QIVDeInit(INSTANCE);
    expect(true, StandIn.isJawtLoaded());

    StandIn.setAnyInstanceOpen(false);
    StandIn.answer(APP_SESSION_ABORTED);
    expectRaised(APP_SESSION_ABORTED, () -> qiv.QIVDeInit(INSTANCE));
    expect(false, StandIn.isJawtLoaded());
    expectRaised(INIT_FAILED, () -> qiv.QIVEstablishSession(canvas, 0, INSTANCE));
  }

  public void withoutJawtNoInstanceOpensAndTheNextCallTriesAgain() throws Exception {
    qiv.QIVDeInit();
    StandIn.takeCalls();
    for (String library : List.of("no such library", "libm.so.6")) {
      StandIn.setJawtLibrary(library);
      expectRaised(INIT_FAILED, () -> qiv.QIVInit(0, "pad"));
      expectRaised(INIT_FAILED, () -> qiv.QIVInit(0, INSTANCE));
      expect(false, StandIn.isJawtLoaded());
    }
    expect("", StandIn.takeCalls());

    StandIn.setJawtLibrary("libjawt.so");
    qiv.QIVInit(0, INSTANCE);
    expect(SESSION, qiv.QIVEstablishSession(canvas, 0, INSTANCE));
  }

  // ---- Events --------------------------------------------------------------------------------------------

  public void anEventArrivesOnANativeThreadThatIsDetachedAgain() throws Exception {
    Listener listener = new Listener();
    qiv.QIVRegisterEvents(SESSION, 0, listener);

    expect(true, StandIn.notify(SESSION + 1, 2, 0));
    expect(false, StandIn.notify(SESSION, 1, 36));
    expect(List.of("1122334455667788 51 1 36"), listener.events);
    expect(false, listener.thread.isAlive());

    listener.answer = () -> true;
    expect(true, StandIn.notify(SESSION, 2, 0));
  }

  public void anEventDuringTheRegistrationIsNotLost() throws Exception {
    Listener listener = new Listener();
    StandIn.notifyWhileRegistering();
    qiv.QIVRegisterEvents(SESSION, 0, listener);
    expect(List.of("1122334455667788 51 2 0"), listener.events);
  }

  public void aListenersExceptionStaysInJava() throws Exception {
    Listener listener = new Listener();
    listener.answer =
        () -> {
          throw new Exception("thrown on purpose");
        };
    List<Throwable> uncaught = new ArrayList<>();
    Thread.setDefaultUncaughtExceptionHandler((thread, exception) -> uncaught.add(exception));
    qiv.QIVRegisterEvents(SESSION, 0, listener);

    expect(false, StandIn.notify(SESSION, 2, 0));
    expect(List.of(), uncaught);
    expect(false, listener.thread.isAlive());
  }

  public void aRefusedRegistrationChangesNothing() throws Exception {
    Listener first = new Listener();
    qiv.QIVRegisterEvents(SESSION, 0, first);
    for (int session : new int[] {SESSION, SESSION + 1}) {
      StandIn.answer(UNREGISTER_CALLBACK_FIRST);
      expectRaised(UNREGISTER_CALLBACK_FIRST, () -> qiv.QIVRegisterEvents(session, 0, new Listener()));
    }

    StandIn.notify(SESSION, 2, 0);
    expect(1, first.events.size());
    expect(true, StandIn.notify(SESSION + 1, 2, 0));
  }

  public void aListenerIsKeptUntilItIsReplacedOrItsSessionEnds() throws Exception {
    WeakReference<Listener> replaced = register(1, () -> false);
    WeakReference<Listener> closed = register(1, () -> false);
    WeakReference<Listener> other = register(2, () -> false);
    qiv.QIVCloseSession(3);
    expect(List.of(false, true, true), alive(replaced, closed, other));

    qiv.QIVCloseSession(1);
    expect(List.of(false, true), alive(closed, other));

    // Only what the library has closed goes, whatever QIVDeInit answers.
    StandIn.setAnyInstanceOpen(true);
    StandIn.setOpenSessions(2);
    StandIn.answer(INVALID_APP_INSTANCE_ID);
    expectRaised(INVALID_APP_INSTANCE_ID, () -> qiv.QIVDeInit(INSTANCE + 1));
    qiv.QIVDeInit(INSTANCE + 1);
    expect(List.of(true), alive(other));
    expect(false, StandIn.notify(2, 2, 0));

    StandIn.setOpenSessions();
    StandIn.answer(APP_SESSION_ABORTED);
    expectRaised(APP_SESSION_ABORTED, () -> qiv.QIVDeInit(INSTANCE + 1));
    expect(List.of(false), alive(other));
  }

  public void aSessionMayBeClosedWhileItsListenerRuns() throws Exception {
    Callable<Boolean> closeHere =
        () -> {
          qiv.QIVCloseSession(SESSION);
          return true;
        };
    Callable<Boolean> closeOnAnotherThread =
        () -> {
          FutureTask<Boolean> task = new FutureTask<>(closeHere);
          new Thread(task).start();
          return task.get(20, TimeUnit.SECONDS);
        };
    for (Callable<Boolean> close : List.of(closeHere, closeOnAnotherThread)) {
      WeakReference<Listener> listener = register(SESSION, close);
      expect(true, StandIn.notify(SESSION, 2, 0));
      expect(List.of(false), alive(listener));
    }
  }

  // ---- What the binding reads ----------------------------------------------------------------------------

  private static class WithoutFontColor {
    int logoSize = 0;
    byte qivImageType = 1;
    int qivImageId = 0x80000001;
    int qivImageSize = 0x14131211;
    byte frameBorderWidth = (byte) 0x95;
    int buttonSize = 0xA4A3A2A1;
    byte buttonBorderWidth = 0x25;
    byte fontType = 0x26;
    byte textLength = 0x27;
    int qivImageColor = 0x34333231;
    int frameColor = 0x44434241;
    int frameBorderColor = 0x54535251;
    int buttonColor = 0x64636261;
    int buttonBorderColor = 0x74737271;
  }

  /** Has no logoImageBuffer, which must not be looked for. */
  private static class Parameters extends WithoutFontColor {
    /** The block up to the logo's size. */
    static final String PACKED =
        "00 01 00000000 01000080 1112 1314 95 a1a2 a3a4 25 26 27"
            .concat("31323334 41424344 51525354 61626364 71727374 81828384")
            .replace(" ", "");

    int fontColor = 0x84838281;
  }

  private static final class WithLogo extends Parameters {
    final byte[] logoImageBuffer;

    WithLogo(int size, byte[] buffer) {
      logoSize = size;
      logoImageBuffer = buffer;
    }
  }

  private static final class Listener {
    final List<String> events = new ArrayList<>();
    Callable<Boolean> answer = () -> false;
    Thread thread;

    boolean processNotification(long instance, int session, int flags, int status) throws Exception {
      events.add(String.format("%x %x %d %d", instance, session, flags, status));
      thread = Thread.currentThread();
      return answer.call();
    }
  }

  // ---- Helpers -------------------------------------------------------------------------------------------

  private interface Action {
    void run() throws Exception;
  }

  private static void expect(Object expected, Object actual) {
    if (Objects.deepEquals(expected, actual)) return;
    throw new AssertionError("expected, actual: " + Arrays.deepToString(new Object[] {expected, actual}));
  }

  private static jexQivException expectRaised(int status, Action action) throws Exception {
    try {
      action.run();
    } catch (jexQivException exception) {
      expect(status, exception.status);
      return exception;
    }
    throw new AssertionError("status " + status + " was not raised by: " + StandIn.takeCalls());
  }

  private static void create(Object parameters) throws jexQivException {
    qiv.QIVCreateStdImage(SESSION, NO_PLACE, parameters);
  }

  /** Registers a listener that only the binding keeps alive. */
  private static WeakReference<Listener> register(int session, Callable<Boolean> answer) throws Exception {
    Listener listener = new Listener();
    listener.answer = answer;
    qiv.QIVRegisterEvents(session, 0, listener);
    return new WeakReference<>(listener);
  }

  private static List<Boolean> alive(WeakReference<?>... references) {
    System.gc();
    return Arrays.stream(references).map(reference -> reference.get() != null).toList();
  }

  /** The component's X window, as the toolkit itself knows it. */
  private static long windowOf(Component component) throws ReflectiveOperationException {
    Field peer = Component.class.getDeclaredField("peer");
    peer.setAccessible(true);
    return (long) Class.forName("sun.awt.X11.XBaseWindow").getMethod("getWindow").invoke(peer.get(component));
  }

  /** Leaves one instance open, no listener registered and no call noted. */
  private static void reset() throws jexQivException {
    StandIn.answer(0);
    StandIn.setNewInstanceId(INSTANCE);
    StandIn.setAnyInstanceOpen(false);
    StandIn.setOpenSessions();
    StandIn.setJawtLibrary("libjawt.so");
    qiv.QIVDeInit();
    qiv.QIVInit(0, "pad");
    StandIn.takeCalls();
  }

  private static boolean passes(Method test) throws Exception {
    reset();
    try {
      test.invoke(new BindingTest());
      System.out.println("[     OK ] " + test.getName());
      return true;
    } catch (InvocationTargetException failure) {
      failure.getCause().printStackTrace(System.out);
      System.out.println("[ FAILED ] " + test.getName());
      return false;
    }
  }

  public static void main(String[] arguments) throws Exception {
    Frame frame = new Frame();
    frame.add(canvas);
    frame.pack();
    System.loadLibrary("jawt");
    System.load(arguments[0]);

    Method[] methods = BindingTest.class.getDeclaredMethods();
    Arrays.sort(methods, Comparator.comparing(Method::getName));
    boolean passed = true;
    for (Method method : methods) {
      if (method.getModifiers() == Modifier.PUBLIC) passed &= passes(method);
    }
    System.exit(passed ? 0 : 1);
  }
}
