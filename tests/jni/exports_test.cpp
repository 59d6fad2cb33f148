// The natives of the built DLL, called as javac declares them.

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include "com_arvex_host_jex_qiv_jexQiv.h"
#include "jni/fake_vm.h"
#include "jni/jawt_stand_in.h"
#include "sim/base/faults.h"
#include "sim/base/heap.h"
#include "sim/driver/driver.h"
#include "support/host_test.h"

namespace qiv::test {
namespace {

using namespace std::chrono_literals;

constexpr jint kImage = static_cast<jint>(kImageId);

// Packs two 16-bit values into one jint: Pair(300, 400) is 400 * 65536 + 300 = 26214700. A low
// value outside 0 to 65535 would spill into the high half.
constexpr jint Pair(int low, int high) {
  return high << 16 | low;
}

// GetModuleHandleW takes no reference to the module, so asking does not keep it loaded.
bool IsJawtLoaded() {
  return GetModuleHandleW(L"jawt.dll") != nullptr;
}

// Calls the natives with a FakeVm as their JNIEnv and a Component as the Java component. The
// natives report errors by raising, so a test reads the outcome from m_vm rather than from the
// return value.
class JniExports : public HostTest {
 protected:
  JniExports() { SetDllDirectoryA(QIV_JAWT_DIR); }
  // TakeRaised clears what it returns, so a test that expects an exception has to take it; one
  // left over fails the test here.
  ~JniExports() override { EXPECT_EQ(m_vm.TakeRaised(), std::nullopt); }

  jlong NewInstance(jint comms_config = 0) {
    JavaString applet_id{{}, kAppletId};
    return Java_com_arvex_host_jex_qiv_jexQiv_QIVInit__ILjava_lang_String_2(&m_vm, nullptr, comms_config,
                                                                            &applet_id);
  }

  // Opens a session on the component and creates the PIN pad in it. It checks neither step: the
  // caller looks at TakeRaised, which holds the last status raised.
  jint ShowPad(jlong instance) {
    const jint session = Java_com_arvex_host_jex_qiv_jexQiv_QIVEstablishSession(
        &m_vm, nullptr, reinterpret_cast<jobject>(&m_component), kBackground, instance);
    // The native finds these by name through GetFieldID, which gives a null id for a name that is
    // not in the map. A change of spelling here therefore looks like a missing Java field.
    JavaObject pad;
    pad.fields = {{"logoSize", 0},           {"qivImageType", QIV_IMAGE_PINPAD},
                  {"qivImageId", kImage},    {"qivImageSize", Pair(300, 400)},
                  {"frameBorderWidth", 4},   {"buttonSize", Pair(80, 64)},
                  {"buttonBorderWidth", 2},  {"fontType", 0},
                  {"textLength", 0},         {"qivImageColor", 0x112233},
                  {"frameColor", 0x445566},  {"frameBorderColor", 0x778899},
                  {"buttonColor", 0xAABBCC}, {"buttonBorderColor", 0xDDEEFF},
                  {"fontColor", 0x010203}};
    Java_com_arvex_host_jex_qiv_jexQiv_QIVCreateStdImage(&m_vm, nullptr, session, Pair(0, 0), &pad);
    return session;
  }

  FakeVm m_vm;
  Component m_component{m_window.Handle()};
};

TEST_F(JniExports, AreThoseThatTheJavaClassDeclares) {
  std::ifstream header(QIV_NATIVES_HEADER);
  std::vector<std::string> missing;
  // Splitting at white space finds a bare function name as long as white space, not the opening
  // parenthesis, follows it in the header.
  for (std::string word; header >> word;) {
    if (word.starts_with("Java_") && !GetProcAddress(TheDll(), word.c_str())) missing.push_back(word);
  }
  // An exact list: the test fails when another export goes missing, and also when this one
  // appears.
  EXPECT_THAT(missing, testing::ElementsAre("Java_com_arvex_host_jex_qiv_jexQiv_QIVSetTestParams"));

  EXPECT_EQ(JNI_OnLoad(nullptr, nullptr), JNI_VERSION_1_2);
  JNI_OnUnload(nullptr, nullptr);
}

TEST_F(JniExports, EnterAPin) {
  const jlong instance = NewInstance();
  const jint session = ShowPad(instance);
  ASSERT_EQ(m_vm.TakeRaised(), std::nullopt) << TakeDebugOutput();
  // What was acquired is given back in reverse order, and the surface is not kept after the pad
  // has been drawn.
  EXPECT_EQ(m_component.calls, "GetSurface Lock GetInfo FreeInfo Unlock FreeSurface");
  EXPECT_TRUE(Shows({{sim::LastPicture(), kCentred}}));

  Java_com_arvex_host_jex_qiv_jexQiv_QIVMouseDown(&m_vm, nullptr, session, kImage, Pair(1, 1));
  // The refused press must leave the session usable and add nothing to the entry, which is
  // compared with exactly four digits below.
  EXPECT_EQ(m_vm.TakeRaised(), QIV_E_INVALID_MOUSE_INPUT);

  // A digit takes a press and a release at the same place, here the one that PlaceOfDigit gives
  // for it.
  for (const char digit : std::string("4071")) {
    const auto [x, y] = PlaceOfDigit(digit);
    Java_com_arvex_host_jex_qiv_jexQiv_QIVMouseDown(&m_vm, nullptr, session, kImage, Pair(x, y));
    Java_com_arvex_host_jex_qiv_jexQiv_QIVMouseUp(&m_vm, nullptr, session, kImage, Pair(x, y));
  }
  Java_com_arvex_host_jex_qiv_jexQiv_QIVSubmitInput__II(&m_vm, nullptr, session, kImage);
  EXPECT_THAT(sim::TakeEntries(), testing::ElementsAre(testing::Field(&sim::Entry::text, "4071")));

  // Image, session and instance are closed in the reverse of the order in which they were opened,
  // and then no host session may remain.
  Java_com_arvex_host_jex_qiv_jexQiv_QIVReleaseImage(&m_vm, nullptr, session, kImage);
  Java_com_arvex_host_jex_qiv_jexQiv_QIVCloseSession(&m_vm, nullptr, session);
  Java_com_arvex_host_jex_qiv_jexQiv_QIVDeInit__J(&m_vm, nullptr, instance);
  EXPECT_EQ(sim::OpenHostSessions(), 0u);
}

// Java sees the warning as an exception, which cannot carry the instance that came with it.
TEST_F(JniExports, CloseTheInstanceThatComesWithAWarning) {
  sim::ConfigureFirmware({.refuses_shared_sessions = true});
  NewInstance(QIV_COMMSSESSION_SHARED_FAIL_FIX);
  // The caller never learns the id, so it could not close the instance itself. The count of 0
  // shows that the native did.
  EXPECT_EQ(m_vm.TakeRaised(), QIV_E_CREATED_NON_SHARED_SESSION);
  EXPECT_EQ(sim::OpenHostSessions(), 0u);

  // With another instance already open, the count of 1 below tells closing the new instance apart
  // from closing them all.
  const jlong kept = NewInstance(QIV_COMMSSESSION_NON_SHARED);
  NewInstance(QIV_COMMSSESSION_SHARED_FAIL_FIX);
  EXPECT_EQ(m_vm.TakeRaised(), QIV_E_CREATED_NON_SHARED_SESSION);
  EXPECT_EQ(sim::OpenHostSessions(), 1u);

  ShowPad(kept);
  ASSERT_EQ(m_vm.TakeRaised(), std::nullopt) << "the instance opened before stays open";
  EXPECT_TRUE(Shows({{sim::LastPicture(), kCentred}}));
}

TEST_F(JniExports, TellAListenerThatTheSessionIsLost) {
  const jlong instance = NewInstance();
  const jint session = ShowPad(instance);
  JavaListener listener;
  std::future<Notification> notification = listener.notification.get_future();
  Java_com_arvex_host_jex_qiv_jexQiv_QIVRegisterEvents(&m_vm, nullptr, session, 0, &listener);

  sim::LoseProtectedSession();
  // The time limit turns a notification that never comes into a failure. It has to be an ASSERT,
  // because get() would go on waiting without a limit.
  ASSERT_EQ(notification.wait_for(30s), std::future_status::ready);
  EXPECT_EQ(notification.get(), (Notification{instance, session, QIV_EVENT_SESSION_LOST, QIV_S_SUCCESS}));

  // The counts are read with no further wait, so the de-init must return only after the notifying
  // thread has detached and the listener's reference is gone.
  Java_com_arvex_host_jex_qiv_jexQiv_QIVDeInit__(&m_vm, nullptr);
  EXPECT_EQ(m_vm.AttachedThreads(), 0);
  EXPECT_EQ(m_vm.GlobalReferences(), 0);
}

// A de-init that is refused, or that closes another instance, leaves the session with its monitor: its
// listener must stay to hear from it.
TEST_F(JniExports, KeepAListenerWhileItsSessionIsOpen) {
  const jlong other = NewInstance();
  const jlong instance = NewInstance();
  const jint session = ShowPad(instance);
  JavaListener listener;
  std::future<Notification> notification = listener.notification.get_future();
  Java_com_arvex_host_jex_qiv_jexQiv_QIVRegisterEvents(&m_vm, nullptr, session, 0, &listener);
  ASSERT_EQ(m_vm.TakeRaised(), std::nullopt) << TakeDebugOutput();

  // One more than the larger id belongs to neither instance: with ids 5 and 9 it asks for 10.
  Java_com_arvex_host_jex_qiv_jexQiv_QIVDeInit__J(&m_vm, nullptr, std::max(other, instance) + 1);
  EXPECT_EQ(m_vm.TakeRaised(), QIV_E_INVALID_APP_INSTANCE_ID);
  Java_com_arvex_host_jex_qiv_jexQiv_QIVDeInit__J(&m_vm, nullptr, other);
  ASSERT_EQ(m_vm.TakeRaised(), std::nullopt);
  // The reference left is the listener's; neither the refused de-init nor that of the other
  // instance may release it.
  EXPECT_EQ(m_vm.GlobalReferences(), 1);

  sim::LoseProtectedSession();
  ASSERT_EQ(notification.wait_for(30s), std::future_status::ready);
  EXPECT_EQ(notification.get(), (Notification{instance, session, QIV_EVENT_SESSION_LOST, QIV_S_SUCCESS}));

  Java_com_arvex_host_jex_qiv_jexQiv_QIVDeInit__J(&m_vm, nullptr, instance);
  EXPECT_EQ(m_vm.AttachedThreads(), 0);
  EXPECT_EQ(m_vm.GlobalReferences(), 0);
}

// An empty array is no buffer, as a null pointer with size 0 is in C, and the native leaves nothing behind.
TEST_F(JniExports, SendAnEmptyMessageOrAskForNoReply) {
  struct Case {
    std::vector<uint8_t> message;
    uint32_t room;
  };
  // Turns the messages into tuples, which compare by value, with the fields that must agree
  // between the two routes.
  const auto seen = [](const std::vector<sim::AppletMessage>& messages) {
    std::vector<std::tuple<uint64_t, uint32_t, std::vector<uint8_t>, uint32_t>> fields;
    for (const sim::AppletMessage& m : messages) {
      fields.emplace_back(m.session, m.command_id, m.bytes, m.receive_capacity);
    }
    return fields;
  };

  for (const uint32_t comms : {0u, QIV_COMMSMODE_DIRECT}) {
    const jlong instance = NewInstance(static_cast<jint>(comms));
    // Taken once the instance exists, so that its own blocks are part of the baseline. The check
    // after the four cases comes before the de-init for the same reason.
    const size_t heap_blocks = sim::TakeHeapUse().blocks;
    for (const auto& [message, room] : {Case{{}, 8}, Case{{1, 2, 3}, 0}, Case{{}, 0}, Case{{1, 2, 3}, 8}}) {
      SCOPED_TRACE(testing::Message() << "comms " << comms << ", " << message.size() << " bytes to send, "
                                      << room << " of room");
      // The filler makes bytes that were not written visible. The Java array starts with the same
      // filler, so the two buffers match only if both routes write the same bytes.
      std::vector<uint8_t> reply(room, 0xEE);
      uint32_t size = room;
      // Null is passed explicitly because data() of an empty vector need not be null. The size
      // goes in as the room and comes out as the length that the native must return below.
      ASSERT_EQ(QIVSendRecv(instance, 7, 300, static_cast<uint32_t>(message.size()),
                            message.empty() ? nullptr : message.data(), &size,
                            reply.empty() ? nullptr : reply.data(), 0x51),
                QIV_S_SUCCESS);
      const std::vector<sim::AppletMessage> sent = sim::TakeAppletMessages();
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].payload, message);

      JavaByteArray in{{}, {message.begin(), message.end()}};
      JavaByteArray out{{}, std::vector<jbyte>(room, static_cast<jbyte>(0xEE))};
      EXPECT_EQ(
          Java_com_arvex_host_jex_qiv_jexQiv_QIVSendRecv(&m_vm, nullptr, instance, 7, 300, &in, &out, 0x51),
          static_cast<jint>(size));
      EXPECT_EQ(m_vm.TakeRaised(), std::nullopt);
      EXPECT_EQ(out.bytes, std::vector<jbyte>(reply.begin(), reply.end()));
      EXPECT_EQ(seen(sim::TakeAppletMessages()), seen(sent));
      // FakeVm lends a block even for an empty array, so this also catches a native that skips the
      // release when the length is 0.
      EXPECT_EQ(m_vm.LentArrays(), 0u);
    }
    EXPECT_EQ(sim::TakeHeapUse().blocks, heap_blocks);
    Java_com_arvex_host_jex_qiv_jexQiv_QIVDeInit__J(&m_vm, nullptr, instance);
  }
}

TEST_F(JniExports, NeedJawtAndKeepItWhileAnInstanceIsOpen) {
  // The failure is used up by the first NewInstance, which must raise and leave no host session
  // open; the two after it can load the library.
  sim::FailCall("LoadLibraryW");
  NewInstance();
  EXPECT_EQ(m_vm.TakeRaised(), QIV_E_INIT_FAILED);
  EXPECT_EQ(sim::OpenHostSessions(), 0u);

  const jlong first = NewInstance();
  const jlong second = NewInstance();
  // Both instances share the library: closing the first must not unload it under the second, and
  // closing the second must.
  Java_com_arvex_host_jex_qiv_jexQiv_QIVDeInit__J(&m_vm, nullptr, first);
  EXPECT_TRUE(IsJawtLoaded());
  Java_com_arvex_host_jex_qiv_jexQiv_QIVDeInit__J(&m_vm, nullptr, second);
  EXPECT_FALSE(IsJawtLoaded());
}

}  // namespace
}  // namespace qiv::test
