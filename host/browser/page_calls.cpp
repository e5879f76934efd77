// How the page's calls of script objects are answered, on the script thread. A call arrives as
// the text of a prompt with the call marker; one with long texts sends them in pieces ahead of a
// prompt with the pieced-call marker (host/browser/call_pieces.h); from where the page may not
// open a prompt, a call comes whole as the body of a request to the call host. It holds the
// object's name, the method's and the encoded arguments. Its answer is the script native code
// ran during the call, the error and the result; the bytes of a number array result follow the
// answer after a line break, so that they are written once and neither side reads them as JSON.
// A large answer to a prompt is held until the page fetches it from the call host, through the
// browser's proxy.
#include <charconv>
#include <optional>

#include "host/browser/browser_page.h"
#include "host/browser/browser_settings.h"
#include "host/browser/devtools_connection.h"
#include "host/browser/devtools_text.h"
#include "host/browser/page_shim.h"
#include "host/browser/script_value.h"
#include "host/browser/script_value_json.h"
#include "host/framework/host_text.h"

namespace PendrelBrowser {

using nlohmann::json;

namespace {

// The text under `key`, empty when there is none or it is no text. A call's text (a plot's SVG,
// say) can be large: it is read where it is, not copied.
const std::string& TextField(const json& object, const char* key) {
  static const std::string none;
  if (!object.is_object()) return none;
  auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get_ref<const std::string&>() : none;
}

// The text under `key` moved out of `object`, empty when there is none or it is no text.
std::string TakeTextField(json& object, const char* key) {
  if (!object.is_object()) return {};
  auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return {};
  return std::move(found->get_ref<std::string&>());
}

json ParseCall(std::string call) {
  json body = json::parse(call, nullptr, false);
  if (body.is_discarded()) body = json::parse(WellFormedProtocolText(call), nullptr, false);
  return body;
}

// Puts the text of each argument that went in pieces, {"p": COUNT}, in its place, taking the
// first `count` of `pieces` in order: whether they were exactly the arguments' pieces.
bool FillPiecedArguments(json& body, std::vector<std::string>& pieces, std::size_t count) {
  std::size_t taken = 0;
  if (!body.is_object() || !body.contains("args") || !body["args"].is_array()) return count == 0;
  for (json& argument : body["args"]) {
    auto found = argument.is_object() ? argument.find("p") : argument.end();
    if (!argument.is_object() || found == argument.end()) continue;
    if (!found->is_number_unsigned() || found->get<std::size_t>() > count - taken) return false;
    std::string text;
    const std::size_t end = taken + found->get<std::size_t>();
    std::size_t bytes = 0;
    for (std::size_t piece = taken; piece < end; ++piece) bytes += pieces[piece].size();
    // Grown once: a plot's SVG comes in a hundred pieces or more.
    text.reserve(bytes);
    for (; taken < end; ++taken) {
      text += pieces[taken];
      // Let go of at once (clearing it would keep its memory).
      std::string().swap(pieces[taken]);
    }
    argument = json{{"s", std::move(text)}};
  }
  return taken == count;
}

const json& ArgumentsOf(const json& body) {
  static const json none;
  auto found = body.find("args");
  return found != body.end() ? *found : none;
}

constexpr size_t kLargestPromptAnswer = 16 * 1024;

std::string AnswerTextOf(json answer) {
  std::string bytes;
  bool hasBytes = false;
  if (auto result = answer.find("result"); result != answer.end() && result->is_object()) {
    if (auto doubles = result->find("f"); doubles != result->end() && doubles->is_string()) {
      bytes = std::move(doubles->get_ref<std::string&>());
      *doubles = 1;
      hasBytes = true;
    }
  }
  std::string text = answer.dump(-1, ' ', false, json::error_handler_t::replace);
  if (hasBytes) {
    text += '\n';
    text += bytes;
  }
  return text;
}

}  // namespace

void BrowserPage::AnswerDialog(json params) {
  const std::string type = TextField(params, "type");
  const std::string& message = TextField(params, "message");
  if (type == "prompt" && (message == kCallMarker || message == kPiecedCallMarker)) {
    std::string answer = message == kCallMarker
                             ? AnswerText(TakeTextField(params, "defaultPrompt"))
                             : AnswerPiecedCall(TextField(params, "defaultPrompt"));
    // The browser copies a prompt's text many times over; a large answer is held for the page
    // to fetch with a request that the browser's proxy answers over a socket, past the
    // debugging pipe, for far less per byte.
    if (answer.size() > kLargestPromptAnswer) {
      answer = json{{"held", m_connection->HoldAnswer(std::move(answer))}}.dump();
    }
    m_connection->Send("Page.handleJavaScriptDialog", {{"accept", true}, {"promptText", answer}},
                       m_session, false);
    return;
  }
  // The page's own dialogs close at once, as if dismissed, so that no page waits for a person.
  m_connection->Send("Page.handleJavaScriptDialog",
                     {{"accept", type == "alert" || type == "beforeunload"}}, m_session, false);
}

std::string BrowserPage::AnswerPiecedCall(const std::string& prompt) {
  const std::size_t lineEnd = std::min(prompt.find('\n'), prompt.size());
  const std::string_view header = std::string_view(prompt).substr(0, lineEnd);
  const std::size_t first = header.find(' ');
  const std::size_t second = header.find(' ', first == header.npos ? first : first + 1);
  std::size_t argumentPieces = 0;
  std::size_t callPieces = 0;
  const auto count = [&](std::size_t from, std::size_t to, std::size_t& value) {
    return from < to && std::from_chars(header.data() + from, header.data() + to, value).ptr ==
                            header.data() + to;
  };
  const std::string failed = AnswerTextOf({{"error", "the call did not reach native code whole"}});
  if (second == header.npos || !count(first + 1, second, argumentPieces) ||
      !count(second + 1, header.size(), callPieces) ||
      (callPieces == 0) == (lineEnd == prompt.size())) {
    return failed;
  }
  std::optional<std::vector<std::string>> pieces = m_callPieces.Take(
      header.substr(0, first), argumentPieces + callPieces,
      [&] { return m_gone || !m_connection->Alive(); }, BrowserTimeout());
  if (!pieces) return failed;
  std::string call;
  if (callPieces == 0) {
    call = prompt.substr(lineEnd + 1);
  } else {
    for (std::size_t i = argumentPieces; i < pieces->size(); ++i) call += (*pieces)[i];
  }
  json body = ParseCall(std::move(call));
  if (!FillPiecedArguments(body, *pieces, argumentPieces)) return failed;
  return AnswerCall(std::move(body));
}

std::string BrowserPage::AnswerText(std::string call) {
  return AnswerCall(ParseCall(std::move(call)));
}

std::string BrowserPage::AnswerCall(json body) {
  const std::string objectName = TextField(body, "object");
  const std::string method = TextField(body, "method");
  return AnswerTextOf(CallObject(objectName, method, body));
}

json BrowserPage::CallObject(const std::string& objectName, const std::string& method, json& body) {
  const std::string name = objectName + "." + method;
  IQuorV8Object* object = nullptr;
  IUnknown* context = nullptr;
  {
    std::lock_guard lock(m_mutex);
    auto it = m_objects.find(objectName);
    if (it != m_objects.end()) object = it->second;
    if (object) object->AddRef();
    context = m_callContext;
    if (context) context->AddRef();
  }
  json answer = json::object();
  std::vector<IQuorV8Variant*> values;
  std::string problem;
  if (!object) {
    answer["error"] = name + ": no such script object";
  } else if (!body.is_object() || !DecodeScriptArguments(ArgumentsOf(body), &values, &problem)) {
    answer["error"] = name + ": " + (problem.empty() ? "the call could not be read" : problem);
  } else {
    // The values hold what the call needs.
    body.erase("args");
    KeepCallText(name, values);
    CallInProgress call;
    {
      std::lock_guard lock(m_mutex);
      m_call = &call;
    }
    IEnumQuorV8Variant* arguments = new ArgumentEnum(std::exchange(values, {}));
    arguments->AddRef();
    IAutoQuorString* methodText = Quor::String(Utf16FromUtf8(method)).GetInterface();
    IAutoQuorString* error = nullptr;
    IQuorV8Variant* result = nullptr;
    HRESULT hr;
    try {
      hr = object->Invoke(context, methodText, arguments, &error, &result);
    } catch (...) {
      hr = E_FAIL;
    }
    {
      std::lock_guard lock(m_mutex);
      m_call = nullptr;
    }
    methodText->Release();
    arguments->Release();
    answer["run"] = std::move(call.runList);
    const std::u16string errorText = Tarn::TextOf(error);
    if (!errorText.empty()) answer["error"] = Utf8FromUtf16(errorText);
    if (hr != S_OK) answer["failed"] = true;
    answer["result"] = EncodeScriptValue(result);
    if (error) error->Release();
    if (result) result->Release();
  }
  for (IQuorV8Variant* value : values) {
    if (value) value->Release();
  }
  if (object) object->Release();
  if (context) context->Release();
  return answer;
}

}  // namespace PendrelBrowser
