/*
 * Builds the page script that installs a native object as a global: a block that defines, once per
 * page, the function every method goes through, then an object whose methods forward to it. That
 * block is a raw string whose placeholder names are replaced by the constants of page_shim.h as
 * quoted JSON, apart from the piece length, which goes in as a bare number. In the page, the
 * function encodes each argument as a one-key object, sends the call as a prompt (in pieces when
 * long), falls back to a synchronous request, runs the answer's scripts and then decodes its
 * result.
 */
#include "host/browser/page_shim.h"

#include <nlohmann/json.hpp>

namespace PendrelBrowser {

namespace {

// Installed once per page: the one function every object's methods call through.
constexpr char kCallFunction[] = R"JS(
if (!window.__pendrelCall) {
  const callUrl = CALL_URL;
  const heldUrl = HELD_URL;
  const callMarker = CALL_MARKER;
  const piecedCallMarker = PIECED_CALL_MARKER;
  const pieceLength = PIECE_LENGTH;
  // Taken before the page's own scripts run, so that they cannot replace them.
  const ask = window.prompt;
  const sendPiece = window[PIECE_BINDING];
  // Names this page's large calls apart from those of its frames, whose pieces go the same way.
  const callTag = Math.random().toString(36).slice(2);
  let largeCalls = 0;
  const wellFormed = (text) => text.toWellFormed();
  const number = (n) => Number.isNaN(n) ? 'NaN' : Object.is(n, -0) ? '-0'
      : n === Infinity ? 'Infinity' : n === -Infinity ? '-Infinity' : n;
  const fromNumber = (n) => typeof n === 'number' ? n : n === 'NaN' ? NaN : n === '-0' ? -0
      : n === 'Infinity' ? Infinity : -Infinity;
  const isPlain = (v) => typeof v === 'object' && Object.getPrototypeOf(v) === Object.prototype;
  const encode = (v) => {
    if (v === undefined) return {u: 1};
    if (v === null) return {z: 1};
    if (typeof v === 'number') return {d: number(v)};
    if (typeof v === 'boolean') return {b: v};
    if (typeof v === 'string') return {s: wellFormed(v)};
    if (Array.isArray(v)) {
      if (v.every((x) => typeof x === 'number')) return {a: v.map(number)};
      if (v.every((x) => typeof x === 'string')) return {t: v.map(wellFormed)};
      return null;
    }
    if (isPlain(v)) {
      const o = {};
      for (const key of Object.keys(v)) {
        if (typeof v[key] !== 'string') return null;
        o[wellFormed(key)] = wellFormed(v[key]);
      }
      return {o};
    }
    return null;
  };
  // Little-endian doubles as base64.
  const doubles = (text) => {
    let bytes;
    if (Uint8Array.fromBase64) {
      bytes = Uint8Array.fromBase64(text);
    } else {
      const raw = atob(text);
      bytes = new Uint8Array(raw.length);
      for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    }
    return Array.from(new Float64Array(bytes.buffer, 0, bytes.length >> 3));
  };
  const decode = (r, bytes) => {
    if (!r || 'z' in r) return undefined;
    if ('d' in r) return fromNumber(r.d);
    if ('b' in r) return r.b;
    if ('s' in r) return r.s;
    if ('a' in r) return r.a.map(fromNumber);
    if ('f' in r) return doubles(bytes);
    if ('t' in r) return r.t;
    if ('o' in r) return r.o;
    return undefined;
  };
  const runAll = (texts) => {
    for (const text of texts) {
      try {
        (0, eval)(text);
      } catch (e) {
        console.error('Uncaught ' + ((e && e.stack) || e));
      }
    }
  };
  // The call goes to native code as a prompt, which the browser answers without the network;
  // where the page may not open one (a sandboxed frame, a page being unloaded) it goes as a
  // synchronous request.
  const request = (name, method, url, body) => {
    const r = new XMLHttpRequest();
    r.open(method, url, false);
    if (body !== undefined) r.setRequestHeader('Content-Type', 'text/plain;charset=UTF-8');
    r.send(body);
    if (r.status !== 200) throw new Error(name + ': the call did not reach native code');
    return r.responseText;
  };
  // A long text crosses ahead of the call's prompt in pieces, never cut inside a surrogate
  // pair: how many it took.
  const sendInPieces = (id, text) => {
    let count = 0;
    for (let at = 0; at < text.length; ++count) {
      let end = Math.min(at + pieceLength, text.length);
      const last = text.charCodeAt(end - 1);
      if (end < text.length && last >= 0xD800 && last <= 0xDBFF) --end;
      sendPiece(id + ':' + text.slice(at, end));
      at = end;
    }
    return count;
  };
  // A long text argument goes in pieces of its own, named in the call by their count, and so
  // does a long call text; the prompt then says which pieces are the call's, "ID ARGUMENT-PIECES
  // CALL-PIECES", with the call text after a line break when it did not go in pieces. A large
  // answer is held by the browser for a request to fetch.
  const send = (name, object, method, encoded) => {
    let id = '';
    let argumentPieces = 0;
    const sent = encoded.map((e) => {
      if (!sendPiece || typeof e.s !== 'string' || e.s.length <= pieceLength) return e;
      id = id || callTag + '.' + (++largeCalls);
      const count = sendInPieces(id, e.s);
      argumentPieces += count;
      return {p: count};
    });
    const call = JSON.stringify({object, method, args: sent});
    let answer;
    if (sendPiece && (id || call.length > pieceLength)) {
      id = id || callTag + '.' + (++largeCalls);
      const callPieces = call.length > pieceLength ? sendInPieces(id, call) : 0;
      answer = ask.call(window, piecedCallMarker, id + ' ' + argumentPieces + ' ' + callPieces +
                                                  (callPieces ? '' : '\n' + call));
    } else {
      answer = ask.call(window, callMarker, call);
    }
    // A request carries the whole call.
    if (answer === null) {
      return request(name, 'POST', callUrl,
                     id ? JSON.stringify({object, method, args: encoded}) : call);
    }
    if (!answer.startsWith('{"held":')) return answer;
    return request(name, 'GET', heldUrl + JSON.parse(answer).held);
  };
  Object.defineProperty(window, '__pendrelCall', {value: (object, method, args) => {
    const name = object + '.' + method;
    const encoded = [];
    for (let i = 0; i < args.length; ++i) {
      const e = encode(args[i]);
      if (!e) {
        throw new TypeError(name + ': argument ' + (i + 1) + ' cannot cross to native code ' +
            '(it takes numbers, booleans, strings, arrays of numbers or of strings, ' +
            'objects of strings, null and undefined)');
      }
      encoded.push(e);
    }
    // The answer, then the bytes of a number array result after a line break.
    const text = send(name, object, method, encoded);
    const cut = text.indexOf('\n');
    const answer = JSON.parse(cut < 0 ? text : text.slice(0, cut));
    runAll(answer.run || []);
    if (answer.error !== undefined) throw new Error(answer.error);
    if (answer.failed) throw new Error(name + ' failed');
    return decode(answer.result, cut < 0 ? '' : text.slice(cut + 1));
  }});
}
)JS";

// Replaces only the first occurrence of `marker` with `value` as a JSON string literal, quotes and
// escapes included, which the script reads as a string. The marker must be in the text, since find
// would give npos and replace would then throw std::out_of_range.
void Substitute(std::string* text, const std::string& marker, const std::string& value) {
  text->replace(text->find(marker), marker.size(), nlohmann::json(value).dump());
}

}  // namespace

std::string ScriptObjectShim(const std::string& name, const std::vector<std::string>& methods) {
  // The script runs inside a strict-mode function, so its `object` constant stays local and a
  // second run in the same page declares nothing twice. The call function's block only runs where
  // window.__pendrelCall is not yet defined, and defineProperty with a bare value leaves that
  // property non-writable and non-configurable.
  std::string script = "(function () {\n'use strict';\n";
  // A fresh copy for each script, since each substitution edits the text in place and the constant
  // must keep its placeholders.
  std::string callFunction = kCallFunction;
  Substitute(&callFunction, "CALL_URL", kCallPrefix);
  Substitute(&callFunction, "HELD_URL", kHeldAnswerPrefix);
  // The longer PIECED_CALL_MARKER goes first, so that CALL_MARKER, which is part of its name, has
  // one place left to match.
  Substitute(&callFunction, "PIECED_CALL_MARKER", kPiecedCallMarker);
  Substitute(&callFunction, "CALL_MARKER", kCallMarker);
  Substitute(&callFunction, "PIECE_BINDING", kCallPieceBinding);
  // Not a string: std::to_string gives bare digits, 64 * 1024 as 65536, so the page compares it
  // with text lengths as a number.
  const std::string pieceLength = "PIECE_LENGTH";
  callFunction.replace(callFunction.find(pieceLength), pieceLength.size(),
                       std::to_string(kCallPieceLength));
  script += callFunction;
  // With error_handler_t::replace, bytes that are not valid UTF-8 become U+FFFD instead of making
  // dump throw.
  const std::string quotedName =
      nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The methods become properties of a plain object, set by bracket access so that any method name
  // works.
  script += "const object = {};\n";
  for (const std::string& method : methods) {
    const std::string quoted =
        nlohmann::json(method).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Each method passes its rest arguments as one array; window.__pendrelCall is looked up when
    // the method runs, not when it is made.
    script += "object[" + quoted + "] = function (...args) { return window.__pendrelCall(" +
              quotedName + ", " + quoted + ", args); };\n";
  }
  // Set last, so a second run of the script replaces the global with a new object holding the
  // current methods.
  script += "window[" + quotedName + "] = object;\n})();\n";
  return script;
}

}  // namespace PendrelBrowser
