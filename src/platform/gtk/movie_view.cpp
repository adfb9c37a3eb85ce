// The movie control: loading, the variable mirror, queued host calls and the movie's messages.
#include "platform/gtk/movie_view.h"

#include <filesystem>
#include <stdexcept>

#include "platform/gtk/movie_files.h"
#include "platform/gtk/movie_runtime.h"
#include "platform/gtk/web_engine.h"

namespace platform::gtk {
namespace {

// Name of the script message channel registered on the content manager; the signal detail
// "script-message-received::saverhostMovie" in the constructor repeats it, so the two must change
// together.
constexpr const char* kChannel = "saverhostMovie";

// Counts up from 1 on each call, across every movie control in the process, so each load gets a
// number that tells its requests and messages apart from those of earlier loads.
unsigned NextGeneration() {
  static unsigned generation = 0;
  return ++generation;
}

// Any property that is not a string, missing ones included, reads as an empty text; the property
// value is a new reference and is released on both paths.
std::string Text(JSCValue* object, const char* name) {
  JSCValue* value = jsc_value_object_get_property(object, name);
  std::string text;
  if (jsc_value_is_string(value)) {
    char* chars = jsc_value_to_string(value);
    text = chars;
    g_free(chars);
  }
  g_object_unref(value);
  return text;
}

// A missing or non-number property reads as -1, which is below any generation or sequence, so such
// a message never matches a generation and never passes the "applied" check.
double Number(JSCValue* object, const char* name) {
  JSCValue* value = jsc_value_object_get_property(object, name);
  double number = jsc_value_is_number(value) ? jsc_value_to_double(value) : -1;
  g_object_unref(value);
  return number;
}

// Only a boolean true reads as true; a missing property or any other type reads as false.
bool Flag(JSCValue* object, const char* name) {
  JSCValue* value = jsc_value_object_get_property(object, name);
  bool flag = jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
  g_object_unref(value);
  return flag;
}

// The encoded text uses only letters, digits, '+', '/' and '=', so it can sit inside single quotes
// unescaped; for example "ab" becomes "YWI=".
std::string Base64(const std::string& text) {
  char* encoded = g_base64_encode(reinterpret_cast<const guchar*>(text.data()), text.size());
  std::string result = encoded;
  g_free(encoded);
  return result;
}

// The runtime's starting state as a script object. Texts travel base64-encoded, whose letters
// need no escaping in a script.
std::string StartingState(const std::map<std::string, std::string>& variables, bool playing,
                          bool loop, unsigned sequence, unsigned generation) {
  // Two parallel arrays in map order, sorted by name, so names[i] pairs with values[i]; a trailing
  // comma is valid in a script array, e.g. {"a": "b"} gives names: ['YQ==',], values: ['Yg==',].
  std::string names, values;
  for (const auto& [name, value] : variables) {
    names += "'" + Base64(name) + "',";
    values += "'" + Base64(value) + "',";
  }
  auto flag = [](bool on) { return on ? "true" : "false"; };
  return "{names: [" + names + "], values: [" + values + "], playing: " + flag(playing) +
         ", loop: " + flag(loop) + ", sequence: " + std::to_string(sequence) +
         ", generation: " + std::to_string(generation) + "}";
}

}  // namespace

// The new content manager's reference passes to the placed view; the message channel is registered
// and connected before the engine gets the view, so no early message is lost.
MovieView::MovieView(WebEngine& engine, Control& parent)
    : PlacedControl(engine, parent, webkit_user_content_manager_new()),
      cancellable_(g_cancellable_new()) {
  webkit_user_content_manager_register_script_message_handler(Content(), kChannel);
  g_signal_connect(Content(), "script-message-received::saverhostMovie",
                   G_CALLBACK(OnScriptMessage), this);
  WebKitWebView* view = view_.View();
  g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(view, "load-failed", G_CALLBACK(OnLoadFailed), this);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnProcessEnded), this);
  engine.ServeMovie(view, this);
}

// Cancelling stops async script calls still in flight, and disconnecting by data keeps every
// signal from reaching this control once it is gone; the placed view itself is destroyed after
// this body.
MovieView::~MovieView() {
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  g_signal_handlers_disconnect_by_data(view_.View(), this);
  g_signal_handlers_disconnect_by_data(Content(), this);
  webkit_user_content_manager_unregister_script_message_handler(Content(), kChannel);
}

WebKitUserContentManager* MovieView::Content() const {
  return webkit_web_view_get_user_content_manager(view_.View());
}

// The path is made absolute against the current directory, e.g. "/m/a.swf" gives folder "/m" and
// file "a.swf"; loop_ and the sequence numbers carry over from the previous movie, everything else
// restarts.
void MovieView::LoadMovie(int layer, const std::string& path) {
  if (layer != 0) throw std::invalid_argument("Movies load into layer 0 only.");
  std::filesystem::path file = std::filesystem::absolute(path);
  folder_ = file.parent_path().string();
  fileName_ = file.filename().string();
  generation_ = NextGeneration();
  address_ = MovieAddress(generation_, fileName_);
  started_ = ready_ = false;
  pending_.clear();
  variables_.clear();
  playing_ = true;
  webkit_web_view_load_uri(view_.View(), address_.c_str());
}

// The mirror is updated first, so a call made before the document is requested still reaches the
// movie through its starting state.
void MovieView::SetVariable(const std::string& name, const std::string& value) {
  variables_[name] = value;
  Send("variable", name, value);
}

// Read from the mirror only; an unknown name gives an empty text, the same as a variable set to
// empty.
std::string MovieView::GetVariable(const std::string& name) const {
  auto found = variables_.find(name);
  return found == variables_.end() ? std::string() : found->second;
}

// stateSequence_ takes the number Send just gave this call, so state reports the runtime sent
// before applying it are ignored.
void MovieView::Play() {
  playing_ = true;
  Send("play");
  stateSequence_ = sequence_;
}

void MovieView::Stop() {
  playing_ = false;
  Send("stop");
  stateSequence_ = sequence_;
}

// Rewind has no mirror state, so before the document is requested it is simply dropped.
void MovieView::Rewind() {
  Send("rewind");
}

void MovieView::SetLoop(bool loop) {
  loop_ = loop;
  Send("loop", {}, loop ? "1" : "0");
}

// Every call takes the next sequence number even when it is not delivered, so the starting state's
// sequence is always that of the latest host call. Not started: dropped; started but not ready:
// queued; ready: delivered now.
void MovieView::Send(const char* command, const std::string& name, const std::string& value) {
  Call call{command, name, value, ++sequence_};
  if (!started_) return;  // the mirror already holds it and the document starts from the mirror
  if (ready_) {
    Deliver(call);
  } else {
    pending_.push_back(std::move(call));
  }
}

// The dictionary keys become the function's parameter names; no result is awaited, and
// cancellable_ ends the call if the control is destroyed first.
void MovieView::Deliver(const Call& call) {
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "command", "s", call.command.c_str());
  g_variant_dict_insert(&arguments, "name", "s", call.name.c_str());
  g_variant_dict_insert(&arguments, "value", "s", call.value.c_str());
  g_variant_dict_insert(&arguments, "sequence", "u", call.sequence);
  webkit_web_view_call_async_javascript_function(
      view_.View(), "window.__saverhostHost(command, name, value, sequence);", -1,
      g_variant_dict_end(&arguments), nullptr, nullptr, cancellable_, nullptr, nullptr);
}

// The movie's document is being requested: its runtime starts from the mirror as it is now.
void MovieView::StartRuntime() {
  // Queued calls are dropped because each of them is already reflected in the mirror that becomes
  // the starting state.
  started_ = true;
  pending_.clear();
  // The runtime source is wrapped as a function expression and called at once with the starting
  // state object.
  std::string script = std::string("(") + kMovieRuntime + ")(" +
                       StartingState(variables_, playing_, loop_, sequence_, generation_) + ");";
  WebKitUserScript* runtime = webkit_user_script_new(
      script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  // The previous load's runtime is removed so only this generation's script is injected, at
  // document start and in the top frame only.
  webkit_user_content_manager_remove_all_scripts(Content());
  webkit_user_content_manager_add_script(Content(), runtime);
  webkit_user_script_unref(runtime);
}

// Requests that name no valid file or belong to another generation, such as a leftover request of
// the previous movie, are refused.
void MovieView::Serve(WebKitURISchemeRequest* request) {
  auto file = RequestedMovieFile(request);
  if (!file || file->generation != generation_) {
    RefuseMovieRequest(request, "A movie reads only the files of its own folder.");
    return;
  }
  // Only the first request for the movie's own file starts the runtime; later requests for that
  // file or its other files are served without restarting it.
  if (!started_ && file->name == fileName_) StartRuntime();
  ServeFolderFile(request, folder_, file->name);
}

void MovieView::OnMessage(JSCValue* message) {
  // Non-objects and messages of other generations are ignored.
  if (!jsc_value_is_object(message) || Number(message, "generation") != generation_) return;
  std::string kind = Text(message, "kind");
  if (kind == "variable") {
    variables_[Text(message, "name")] = Text(message, "value");
  } else if (kind == "state") {
    // A report older than the host's latest Play or Stop says nothing about the state now.
    if (Number(message, "applied") >= stateSequence_) playing_ = Flag(message, "playing");
  } else if (kind == "ready") {
    // Calls queued since the start are delivered in the order they were made, then dropped from
    // the queue.
    ready_ = true;
    for (const Call& call : pending_) Deliver(call);
    pending_.clear();
  } else if (kind == "frame") {
    if (firstFrame_) firstFrame_();
  } else if (kind == "fscommand") {
    // Last: the handler may destroy this control.
    if (fsCommand_) fsCommand_(Text(message, "command"), Text(message, "args"));
  }
}

void MovieView::OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                gpointer self) {
  static_cast<MovieView*>(self)->OnMessage(webkit_javascript_result_get_js_value(result));
}

// The movie stays on its own folder: frames may show its other files, nothing else is opened.
gboolean MovieView::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self) {
  // Responses get the default handling; only navigation and new-window decisions are judged here.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* movie = static_cast<MovieView*>(self);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  std::string address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // MovieAddress with an empty name serves as the prefix of every file address of the current
  // generation.
  std::string folder = MovieAddress(movie->generation_, "");
  // New-window actions are always ignored; a navigation is used only for this generation's
  // addresses, about:blank or about:srcdoc. Returning TRUE marks the decision as taken.
  bool own = type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
             (address.rfind(folder, 0) == 0 || address == "about:blank" ||
              address == "about:srcdoc");
  if (own) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

gboolean MovieView::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError*,
                                 gpointer self) {
  auto* movie = static_cast<MovieView*>(self);
  // Only a failure of the movie's own page ends it; failures of other addresses leave the playing
  // state as it is.
  if (movie->address_ == uri) movie->playing_ = false;  // a movie that cannot load has ended
  return FALSE;
}

// started_ stays set, so later calls queue in pending_ until a new ready message arrives.
void MovieView::OnProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
  auto* movie = static_cast<MovieView*>(self);
  movie->playing_ = false;
  movie->ready_ = false;
}

}  // namespace platform::gtk
