// Message clients on the layer's subclass entries: the order in which clients and the window's
// own procedure run, attaching and detaching (also from inside a client), the errors, and a
// window destroyed with clients attached.
#include "commandbar/control/message_clients.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "framework/runtime_error.h"
#include "platform/testing/layer_test.h"
#include "platform/window/window.h"

namespace commandbar {
namespace {

constexpr win::UINT kWatched = win::WM_APP + 1;
constexpr win::UINT kOther = win::WM_APP + 2;

std::vector<std::string>* g_calls = nullptr;

win::LRESULT OwnProcedure(win::HWND hwnd, win::UINT msg, win::WPARAM wparam, win::LPARAM lparam) {
  if (msg == kWatched || msg == kOther) {
    g_calls->push_back("own");
    return 100;
  }
  return win::DefWindowProcW(hwnd, msg, wparam, lparam);
}

class Client : public ISubclass {
 public:
  Client(std::string name, std::int32_t response) : name_(std::move(name)), response_(response) {}
  std::int32_t MsgResponse() const override { return response_; }
  void SetMsgResponse(std::int32_t) override {}
  win::LRESULT WindowProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM) override {
    g_calls->push_back(name_);
    if (on_call)
      on_call();
    return result;
  }
  std::function<void()> on_call;
  win::LRESULT result = 7;

 private:
  std::string name_;
  std::int32_t response_;
};

class MessageClientsTest : public win::testing::LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    g_calls = &calls_;
    win::WNDCLASSW wc{};
    wc.lpfnWndProc = &OwnProcedure;
    wc.lpszClassName = u"MessageClientWindow";
    win::RegisterClassW(&wc);
    window_ = win::CreateWindowExW(0, u"MessageClientWindow", u"", win::WS_OVERLAPPEDWINDOW, 0, 0,
                                   100, 100, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    g_calls = nullptr;
    LayerTest::TearDown();
  }
  win::LRESULT Send(win::UINT message = kWatched) {
    return win::SendMessageW(window_, message, 0, 0);
  }
  static std::int32_t ErrorOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const framework::RuntimeError& error) {
      return error.Number();
    }
    return 0;
  }

  std::vector<std::string> calls_;
  win::HWND window_ = nullptr;
};

struct ResponseCase {
  const char* name;
  std::int32_t first_response;
  std::vector<std::string> calls;
  win::LRESULT result;
};

void PrintTo(const ResponseCase& response, std::ostream* os) {
  *os << response.name;
}

class MessageResponseTest : public MessageClientsTest,
                            public ::testing::WithParamInterface<ResponseCase> {};

// Two clients: the one attached later runs first; the first one's answer places the window's
// own procedure.
TEST_P(MessageResponseTest, FirstClientPlacesTheWindowsProcedure) {
  auto first = std::make_shared<Client>("first", GetParam().first_response);
  auto second = std::make_shared<Client>("second", emrConsume);
  AttachMessageClient(first, window_, kWatched);
  AttachMessageClient(second, window_, kWatched);
  EXPECT_EQ(Send(), GetParam().result);
  EXPECT_EQ(calls_, GetParam().calls);
}

const ResponseCase kResponses[] = {
    {"PostProcess", emrPostProcess, {"second", "first", "own"}, 100},
    {"PreProcess", emrPreProcess, {"second", "own", "first"}, 7},
    {"Consume", emrConsume, {"second", "first"}, 7},
};

INSTANTIATE_TEST_SUITE_P(Responses, MessageResponseTest, ::testing::ValuesIn(kResponses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageClientsTest, OnlyTheWatchedMessageReachesTheClient) {
  auto client = std::make_shared<Client>("client", emrPostProcess);
  AttachMessageClient(client, window_, kWatched);
  EXPECT_EQ(Send(kOther), 100);
  EXPECT_EQ(calls_, (std::vector<std::string>{"own"}));
}

TEST_F(MessageClientsTest, DetachingTheLastClientRestoresTheWindow) {
  const auto procedure = win::GetWindowLongPtrW(window_, win::GWLP_WNDPROC);
  auto client = std::make_shared<Client>("client", emrPostProcess);
  AttachMessageClient(client, window_, kWatched);
  AttachMessageClient(client, window_, kOther);
  DetachMessageClient(*client, window_, kWatched);
  EXPECT_EQ(MessageClientCount(window_, kOther), 1);
  Send(kOther);
  EXPECT_EQ(calls_, (std::vector<std::string>{"client", "own"}));
  DetachMessageClient(*client, window_, kOther);
  EXPECT_EQ(win::GetWindowLongPtrW(window_, win::GWLP_WNDPROC), procedure);
  calls_.clear();
  Send();
  EXPECT_EQ(calls_, (std::vector<std::string>{"own"}));
}

TEST_F(MessageClientsTest, Errors) {
  auto client = std::make_shared<Client>("client", emrPostProcess);
  AttachMessageClient(client, window_, kWatched);
  EXPECT_EQ(ErrorOf([&] { AttachMessageClient(client, window_, kWatched); }),
            static_cast<std::int32_t>(0x8004331Au));
  EXPECT_EQ(MessageClientCount(window_, kWatched), 1) << "the first attachment stays";
  EXPECT_EQ(ErrorOf([&] { AttachMessageClient(client, nullptr, kWatched); }),
            static_cast<std::int32_t>(0x8004331Bu));
  try {
    AttachMessageClient(client, window_, kWatched);
  } catch (const framework::RuntimeError& error) {
    EXPECT_EQ(error.Description(), u"Message already handled by another class");
    EXPECT_TRUE(error.Source().ends_with(u".WindowProc"));
  }
  // Detaching what is not attached, or from a window that is gone, does nothing.
  auto stranger = std::make_shared<Client>("stranger", emrPostProcess);
  DetachMessageClient(*stranger, window_, kWatched);
  DetachMessageClient(*client, nullptr, kWatched);
  EXPECT_EQ(MessageClientCount(window_, kWatched), 1);
}

TEST_F(MessageClientsTest, ClientMayDetachItselfWhileCalled) {
  auto first = std::make_shared<Client>("first", emrPostProcess);
  auto second = std::make_shared<Client>("second", emrPostProcess);
  AttachMessageClient(first, window_, kWatched);
  AttachMessageClient(second, window_, kWatched);
  second->on_call = [&] {
    DetachMessageClient(*second, window_, kWatched);
    DetachMessageClient(*first, window_, kWatched);
  };
  EXPECT_EQ(Send(), 100);
  EXPECT_EQ(calls_, (std::vector<std::string>{"second", "first", "own"}))
      << "the call under way goes on";
  calls_.clear();
  Send();
  EXPECT_EQ(calls_, (std::vector<std::string>{"own"}));
}

TEST_F(MessageClientsTest, EndedClientIsSkipped) {
  auto client = std::make_shared<Client>("client", emrPostProcess);
  AttachMessageClient(client, window_, kWatched);
  client.reset();
  EXPECT_EQ(Send(), 100);
  EXPECT_EQ(calls_, (std::vector<std::string>{"own"}));
}

TEST_F(MessageClientsTest, DestroyedWindowTakesItsClientsAlong) {
  auto client = std::make_shared<Client>("client", emrPostProcess);
  AttachMessageClient(client, window_, kWatched);
  win::DestroyWindow(window_);
  EXPECT_EQ(MessageClientCount(window_, kWatched), 0);
  // A new window may get the same handle value later: it starts without clients.
  EXPECT_NO_THROW(DetachMessageClient(*client, window_, kWatched));
}

}  // namespace
}  // namespace commandbar
