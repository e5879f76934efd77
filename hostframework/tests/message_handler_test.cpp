/*
 * Tests the message handler tree. A root owns its children and offers a message to itself, then to
 * each child in the order it was added, until one returns 1; every handler answers the tree's root
 * as its sender. Node writes its name into a shared log each time it is offered a message, and it
 * counts the live objects in `alive`, so each test can check that the whole tree is freed once its
 * last outside reference goes.
 */
#include "hostframework/message_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/com_ptr.h"
#include "hostframework/tests/test_message.h"

namespace {

// A handler that handles the messages of one id and records what it was offered. The count
// is set to a large value while the object goes, so that calls made then cannot delete it
// twice.
class Node final : public TarnMessageHandler {
 public:
  // The log and the counter belong to the fixture and must outlive every node. The count starts at
  // 1 (see m_count), so whoever calls `new` holds the first reference.
  Node(std::string name, DWORD handles, std::vector<std::string>* log, int* alive)
      : m_name(std::move(name)), m_handles(handles), m_log(log), m_alive(alive) {
    ++*m_alive;
  }
  ~Node() override { --*m_alive; }

  HRESULT QueryInterface(REFIID iid, void** out) override {
    // Only these two faces are answered; for any other the out pointer is left as it was.
    if (iid != IUnknown::iid && iid != IMessageHandler::iid) return E_NOINTERFACE;
    *out = static_cast<IMessageHandler*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_count; }
  ULONG Release() override {
    const ULONG count = --m_count;
    if (count == 0) {
      m_count = 0xC0000001;
      delete this;
    }
    return count;
  }
  LONG HandleMessage(IMessage* message) override {
    m_log->push_back(m_name);
    // Returns 1 to stop the walk when the id matches, else the base class offers the message to
    // this node's children in order.
    if (message->GetMessageId() == m_handles) return 1;
    return TarnMessageHandler::HandleMessage(message);
  }

 private:
  std::string m_name;
  DWORD m_handles;
  std::vector<std::string>* m_log;
  int* m_alive;
  ULONG m_count = 1;
};

struct Tree : ::testing::Test {
  std::vector<std::string> log;
  int alive = 0;
  Node* Make(const char* name, DWORD handles = 0) { return new Node(name, handles, &log, &alive); }
};

TEST_F(Tree, ChildrenAreAskedInOrderUntilOneHandles) {
  Node* root = Make("root");
  Node* first = Make("first");
  Node* second = Make("second", 7);
  Node* third = Make("third", 7);
  // AddHandler takes a reference of its own, so after this Release the root is each child's only
  // owner; alive reaching 0 after the root's Release shows the root frees them.
  for (Node* child : {first, second, third}) {
    root->AddHandler(child);
    child->Release();
  }
  TestMessage message(7, 0);
  EXPECT_EQ(root->HandleMessage(&message), 1);
  // Id 7: root and first do not handle it, second returns 1, and third is never offered it, so it
  // never reaches the log.
  EXPECT_EQ(log, (std::vector<std::string>{"root", "first", "second"}));
  TestMessage unknown(8, 0);
  // No node handles id 8, so the walk runs through every child and answers 0.
  EXPECT_EQ(root->HandleMessage(&unknown), 0);
  root->Release();
  EXPECT_EQ(alive, 0);
}

TEST_F(Tree, EveryHandlerSendsToTheRootOfItsTree) {
  Node* root = Make("root");
  Node* middle = Make("middle");
  Node* leaf = Make("leaf");
  root->AddHandler(middle);
  middle->AddHandler(leaf);
  IMessageHandler* sender = nullptr;
  // GetSender hands back a reference, which each check releases; from two levels down it still
  // finds the root.
  leaf->GetSender(&sender);
  EXPECT_EQ(sender, root);
  sender->Release();

  // Once removed, middle is the root of its own tree, and leaf stays under it.
  EXPECT_EQ(root->RemoveHandler(middle), S_OK);
  middle->GetSender(&sender);
  EXPECT_EQ(sender, middle);
  sender->Release();
  leaf->GetSender(&sender);
  EXPECT_EQ(sender, middle);
  sender->Release();

  // Removing a handler that is no longer a child gives E_FAIL; a null handler gives S_FALSE.
  EXPECT_EQ(root->RemoveHandler(middle), E_FAIL);
  EXPECT_EQ(root->RemoveHandler(nullptr), S_FALSE);
  // Removal dropped the root's reference to middle, so one Release each frees all three: middle's
  // Release leaves leaf with only its creator's reference.
  for (Node* n : {root, middle, leaf}) n->Release();
  EXPECT_EQ(alive, 0);
}

TEST_F(Tree, ReleasingTheRootFreesTheWholeTree) {
  // Children hold no reference on their parent, so nothing keeps the tree alive.
  Node* root = Make("root");
  Node* child = Make("child");
  Node* grandchild = Make("grandchild");
  root->AddHandler(child);
  child->AddHandler(grandchild);
  child->Release();
  grandchild->Release();
  // Only the root's creator reference is held outside, yet all three live through the parents'
  // references.
  EXPECT_EQ(alive, 3);
  root->Release();
  EXPECT_EQ(alive, 0);
}

TEST_F(Tree, AttachAndDetach) {
  Node* root = Make("root");
  Node* child = Make("child");
  child->AttachToParent(static_cast<IMessageHandler*>(root));
  EXPECT_EQ(child->GetParent(), root);
  EXPECT_EQ(root->GetChildCount(), 1u);
  Node* grandchild = Make("grandchild");
  child->AddHandler(grandchild);
  grandchild->Release();
  // Detach takes the child from the root and drops its own children; grandchild, held only by
  // child, goes, so two are left alive.
  child->Detach();
  EXPECT_EQ(root->GetChildCount(), 0u);
  EXPECT_EQ(child->GetChildCount(), 0u);
  EXPECT_EQ(alive, 2);
  child->Release();
  root->Release();
  EXPECT_EQ(alive, 0);
}

// A class that replaces none of the handler operations answers each with E_NOTIMPL.
TEST(UnimplementedHandler, AnswersEveryOperationWithNotImplemented) {
  // AddRef and Release count nothing, so the stack object is never deleted.
  struct Bare final : UnimplementedIMessageHandler {
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
  } bare;
  TestMessage message(1, 0);
  IMessageHandler* sender = nullptr;
  EXPECT_EQ(bare.HandleMessage(&message), E_NOTIMPL);
  EXPECT_EQ(bare.AddHandler(&bare), E_NOTIMPL);
  EXPECT_EQ(bare.RemoveHandler(&bare), E_NOTIMPL);
  EXPECT_EQ(bare.SetParent(nullptr), E_NOTIMPL);
  EXPECT_EQ(bare.GetSender(&sender), E_NOTIMPL);
  // On E_NOTIMPL the sender stays null.
  EXPECT_EQ(sender, nullptr);
}

TEST_F(Tree, SendingWithoutTheHostFails) {
  Node* root = Make("root");
  TestMessage message(1, 0);
  // With the root disabled, Send answers E_FAIL.
  root->SetEnabled(false);
  EXPECT_EQ(root->Send(root, &message), E_FAIL);
  root->Release();
}

}  // namespace
