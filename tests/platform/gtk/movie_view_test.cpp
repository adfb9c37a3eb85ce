// The movie control on WebKitGTK with small test movies: variables both ways, commands, play
// control, the end of a movie, typing, and the sandbox a movie runs in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gtk/movie_view.h"
#include "platform/gtk/web_engine.h"
#include "support/temp_folder.h"
#include "support/test_server.h"
#include "web_test_window.h"

namespace {

// The members are built in order: window, engine, folder, then movie from engine and window. So
// movie must stay declared last, and reverse destruction removes the control before the engine and
// window it uses.
class MovieTest : public ::testing::Test {
 protected:
  // Writes `html` as the movie and loads it.
  void Load(const std::string& html) {
    // Every Load rewrites the same movie.html and loads it into layer 0, the only layer that
    // accepts a movie.
    WriteWholeFile(folder.File("movie.html"), html);
    movie->LoadMovie(0, folder.File("movie.html"));
  }
  bool WaitFor(const std::string& name, const std::string& value, int ms = 10000) {
    // Polls the control's variable until it equals value or ms runs out.
    return RunUntil([&] { return movie->GetVariable(name) == value; }, ms);
  }
  // Runs the loop for `ms` and returns every playing state seen, starting with the current one.
  std::vector<bool> PlayingStates(int ms) {
    // Records the state on entry, then only the changes. The predicate never holds, so the loop
    // always runs the full ms. For example, a movie that ends yields {true, false}.
    std::vector<bool> states{movie->IsPlaying()};
    RunUntil([&] {
      if (movie->IsPlaying() != states.back()) states.push_back(movie->IsPlaying());
      return false;
    }, ms);
    return states;
  }

  TestWindow window;
  platform::gtk::WebEngine engine;
  TempFolder folder;
  std::unique_ptr<platform::MovieControl> movie = engine.CreateMovieControl(window);
};

TEST_F(MovieTest, VariablesSetBeforeTheMovieStartsAreThereForItsFirstScript) {
  // Quotes, a backslash, a closing script tag, CRLF and the UTF-8 bytes of ü must all pass into
  // the page's script unchanged.
  const std::string text = "quote \" apostrophe ' backslash \\ </script> line\r\nend \xC3\xBC";
  Load(R"(<script>
    movie.setVariable('seen', [movie.getVariable('vs_Text'), movie.getVariable('vs_Day'),
                               movie.getVariable('vs_Missing')].join('|'));
  </script>)");
  // These are set after LoadMovie but before the page runs its script, so they must be waiting for
  // its first getVariable.
  movie->SetVariable("vs_Text", text);
  movie->SetVariable("vs_Day", "7");
  // vs_Missing was never set and reads as empty, which gives the trailing '|'.
  EXPECT_TRUE(WaitFor("seen", text + "|7|")) << movie->GetVariable("seen");
}

TEST_F(MovieTest, LaterVariablesArriveInOrderAsEventsAndTheMirrorAnswersAtOnce) {
  Load(R"(<script>
    let got = '';
    addEventListener('variable', (e) => {
      got += e.detail.name + '=' + e.detail.value + ';';
      movie.setVariable('got', got);
    });
    movie.setVariable('ready', '1');
  </script>)");
  // Waiting for ready means the page's listener is installed, so the sets below arrive as events.
  ASSERT_TRUE(WaitFor("ready", "1"));
  movie->SetVariable("a", "1");
  movie->SetVariable("b", "2");
  movie->SetVariable("a", "3");
  // Answered from the host's copy at once, before the page has seen any of the three events.
  EXPECT_EQ(movie->GetVariable("a"), "3");
  // The three events arrive in order, the repeated name included: the second set of a is not
  // merged into the first.
  EXPECT_TRUE(WaitFor("got", "a=1;b=2;a=3;")) << movie->GetVariable("got");
}

TEST_F(MovieTest, CommandsReachTheHostInOrder) {
  std::vector<std::pair<std::string, std::string>> commands;
  movie->SetFSCommandHandler([&](const std::string& command, const std::string& args) {
    commands.emplace_back(command, args);
  });
  Load(R"(<script>
    movie.fscommand('Quit', 'now "at once"');
    movie.fscommand('search');
  </script>)");
  ASSERT_TRUE(RunUntil([&] { return commands.size() == 2; }));
  EXPECT_EQ(commands[0], std::make_pair(std::string("Quit"), std::string("now \"at once\"")));
  // fscommand with a single argument reaches the host with empty args.
  EXPECT_EQ(commands[1], std::make_pair(std::string("search"), std::string()));
}

// The movie answers a "probe" variable with its animation's state and time.
const char* kProbedMovie = R"(<style>
    @keyframes slide { from { margin-left: 0 } to { margin-left: 200px } }
    #box { width: 40px; height: 40px; background: red; animation: slide 10s linear infinite }
  </style>
  <div id="box"></div>
  <script>
    let events = '';
    for (const type of ['play', 'stop', 'rewind']) {
      addEventListener(type, () => movie.setVariable('events', events += type + ';'));
    }
    addEventListener('variable', (e) => {
      if (e.detail.name !== 'probe') return;
      const a = document.getAnimations()[0];
      a.ready.then(() => movie.setVariable('answer',
          e.detail.value + ':' + a.playState + ':' + Math.round(a.currentTime)));
    });
    addEventListener('load', () => movie.setVariable('ready', '1'));
  </script>)";

TEST_F(MovieTest, StopPlayAndRewindActOnTheMoviesAnimations) {
  Load(kProbedMovie);
  ASSERT_TRUE(WaitFor("ready", "1"));
  int probes = 0;
  // Each probe sends a fresh id and waits for an answer beginning with "id:", so an older answer
  // is never taken for the new one. For example, "2:paused:0" parses to ("paused", 0).
  auto probe = [&] {
    std::string id = std::to_string(++probes);
    movie->SetVariable("probe", id);
    EXPECT_TRUE(RunUntil([&] { return movie->GetVariable("answer").rfind(id + ":", 0) == 0; }));
    std::string answer = movie->GetVariable("answer").substr(id.size() + 1);
    auto colon = answer.find(':');
    return std::make_pair(answer.substr(0, colon), std::stoi(answer.substr(colon + 1)));
  };

  movie->Stop();
  EXPECT_FALSE(movie->IsPlaying());
  auto stopped = probe();
  EXPECT_EQ(stopped.first, "paused");
  // Had the stop not held, 300 ms of the 10 s animation would have moved its time.
  RunFor(300);
  EXPECT_EQ(probe(), stopped);

  movie->Rewind();
  // Rewind while stopped sets the time to 0 and leaves the animation paused.
  EXPECT_EQ(probe(), std::make_pair(std::string("paused"), 0));

  movie->Play();
  EXPECT_TRUE(movie->IsPlaying());
  EXPECT_EQ(probe().first, "running");
  RunFor(300);
  auto later = probe();
  EXPECT_EQ(later.first, "running");
  EXPECT_GT(later.second, 0);
  // The page saw the three calls as events, in the order they were made.
  EXPECT_TRUE(WaitFor("events", "stop;rewind;play;")) << movie->GetVariable("events");
  EXPECT_TRUE(movie->IsPlaying());
}

// One case holds the movie, whether it loops, and the playing states PlayingStates must report
// over 2 s.
struct EndCase {
  const char* name;
  const char* movie;
  bool loop;
  std::vector<bool> states;  // the playing states seen, in order
};

class MovieEndTest : public MovieTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(MovieEndTest, TheEndIsSeenOnceAndNeverWhileLooping) {
  movie->SetLoop(GetParam().loop);
  Load(GetParam().movie);
  EXPECT_EQ(PlayingStates(2000), GetParam().states);
}

// Two 300 ms runs end at about 600 ms, well inside the 2 s watch, so without looping the end is
// seen.
const char* kShortMovie = R"(<style>
    @keyframes grow { from { width: 0 } to { width: 100px } }
    div { height: 20px; background: blue; animation: grow 300ms 2 }
  </style><div></div>)";

// By case, the movie's own stop and play calls count as an end and a restart. A finished CSS
// transition, an infinite animation or a looping movie never ends it. An animation made by script
// counts like a CSS one.
INSTANTIATE_TEST_SUITE_P(
    Movies, MovieEndTest,
    ::testing::Values(
        EndCase{"FiniteAnimationsEnd", kShortMovie, false, {true, false}},
        EndCase{"LoopingNeverEnds", kShortMovie, true, {true}},
        EndCase{"AMovieStopsItself",
                R"(<style>@keyframes spin { to { transform: rotate(1turn) } }
                   div { width: 20px; height: 20px; background: red;
                         animation: spin 1s linear infinite }</style><div></div>
                   <script>setTimeout(() => movie.stop(), 300);</script>)",
                false, {true, false}},
        EndCase{"AMovieResumesItself",
                R"(<script>setTimeout(() => movie.stop(), 300);
                   setTimeout(() => movie.play(), 900);</script>)",
                false, {true, false, true}},
        EndCase{"TransitionsDoNotEndIt",
                R"(<style>@keyframes spin { to { transform: rotate(1turn) } }
                   div { width: 20px; height: 20px; background: red; transition: width 200ms;
                         animation: spin 1s linear infinite }</style><div id="d"></div>
                   <script>setTimeout(() => { d.style.width = '60px'; }, 200);</script>)",
                false, {true}},
        EndCase{"EndlessAnimationsPlayOn",
                R"(<style>@keyframes spin { to { transform: rotate(1turn) } }
                   div { width: 20px; height: 20px; background: red;
                         animation: spin 1s linear infinite }</style><div></div>)",
                false, {true}},
        EndCase{"AScriptedAnimationCounts",
                R"(<div id="d">x</div><script>
                   d.animate([{opacity: 0}, {opacity: 1}], {duration: 400});</script>)",
                false, {true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovieTest, AnAnimationStartedAsTheLastOneEndsKeepsTheMovieGoing) {
  // The first 300 ms animation ends, and its animationend handler starts a 400 ms one at once. The
  // movie must keep playing until that second one ends and sets second.
  Load(R"(<style>
      @keyframes grow { from { width: 0 } to { width: 100px } }
      div { height: 20px; background: blue; animation: grow 300ms }
      div.again { animation: grow 400ms 1 reverse }
    </style><div id="d"></div><script>
      d.addEventListener('animationend', () => {
        if (d.className) return movie.setVariable('second', 'ended');
        d.className = 'again';
      });
    </script>)");
  ASSERT_TRUE(RunUntil([&] { return !movie->IsPlaying(); }));
  EXPECT_EQ(movie->GetVariable("second"), "ended");
}

TEST_F(MovieTest, PlayAfterTheEndPlaysTheMovieAgain) {
  Load(kShortMovie);
  ASSERT_TRUE(RunUntil([&] { return !movie->IsPlaying(); }));
  // Play after the end restarts the movie, so the states go true and then false again.
  movie->Play();
  EXPECT_EQ(PlayingStates(2000), (std::vector<bool>{true, false}));
}

TEST_F(MovieTest, AMovieFillsItsPanelUntilItIsGivenBoundsOfItsOwn) {
  // A 200x150 panel at 20,10 in the window; the movie's viewport is taken from the panel's size.
  TestPanel panel(window, 20, 10, 200, 150);
  auto inPanel = engine.CreateMovieControl(panel);
  WriteWholeFile(folder.File("size.html"), R"(<script>
    const tell = () => movie.setVariable('size', innerWidth + 'x' + innerHeight);
    tell();
    addEventListener('resize', tell);
  </script>)");
  inPanel->LoadMovie(0, folder.File("size.html"));
  EXPECT_TRUE(RunUntil([&] { return inPanel->GetVariable("size") == "200x150"; }))
      << inPanel->GetVariable("size");
  panel.Resize(240, 100);
  EXPECT_TRUE(RunUntil([&] { return inPanel->GetVariable("size") == "240x100"; }))
      << inPanel->GetVariable("size");
  // Until it is given bounds, the control sits at the panel's origin at the panel's full size.
  EXPECT_EQ(inPanel->Bounds(), (platform::Rect{0, 0, 240, 100}));
  inPanel->SetBounds({10, 5, 100, 50});
  EXPECT_TRUE(RunUntil([&] { return inPanel->GetVariable("size") == "100x50"; }))
      << inPanel->GetVariable("size");
  // Explicit bounds are relative to the panel and set the viewport to 100x50.
  EXPECT_EQ(inPanel->Bounds(), (platform::Rect{10, 5, 100, 50}));
}

TEST_F(MovieTest, AMovieThatCannotLoadHasEnded) {
  movie->LoadMovie(0, folder.File("missing.html"));
  // The control reports playing right after LoadMovie even though the file is missing; the failed
  // load then ends it.
  EXPECT_TRUE(movie->IsPlaying());
  EXPECT_TRUE(RunUntil([&] { return !movie->IsPlaying(); }));
}

TEST_F(MovieTest, OnlyLayerZeroHoldsAMovie) {
  // Any layer other than 0 throws invalid_argument.
  EXPECT_THROW(movie->LoadMovie(1, folder.File("movie.html")), std::invalid_argument);
}

TEST_F(MovieTest, TypedCharactersReachTheFocusedMovieOnlyWhileEnabled) {
  Load(R"(<input id="field" autofocus><script>
    field.oninput = () => movie.setVariable('typed', field.value);
    field.onfocus = () => movie.setVariable('focused', '1');
    if (document.hasFocus() && document.activeElement === field) movie.setVariable('focused', '1');
  </script>)");
  // The script sets focused itself when the field already has focus on load, and onfocus covers
  // focus that comes later.
  movie->SetFocus();
  ASSERT_TRUE(WaitFor("focused", "1"));
  movie->SendChar('h');
  movie->SendChar('i');
  // Code point 0xFC reaches the field as the UTF-8 bytes C3 BC.
  movie->SendChar(0xFC);  // ü
  EXPECT_TRUE(WaitFor("typed", "hi\xC3\xBC")) << movie->GetVariable("typed");
  movie->SetEnabled(false);
  movie->SendChar('x');
  // 300 ms gives a wrongly delivered 'x' time to appear in typed.
  RunFor(300);
  EXPECT_EQ(movie->GetVariable("typed"), "hi\xC3\xBC");
}

TEST_F(MovieTest, AHostileMovieReadsNothingOutsideItsFolderAndReachesNoServer) {
  std::mutex lock;
  std::set<std::string> requested;
  TestServer server;
  // The handler runs on the server's threads, so requested is guarded by the lock. Any request
  // that reaches the server, for any path, fails the test.
  server.server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard guard(lock);
    requested.insert(request.path);
    response.set_content("leaked", "text/plain");
  });
  server.Start();
  std::string inside = folder.File("movie");
  std::filesystem::create_directory(inside);
  WriteWholeFile(folder.File("outside.txt"), "outside");
  WriteWholeFile(inside + "/data.txt", "own data");
  WriteWholeFile(inside + "/inner.html", "<script>parent.movie.setVariable('inner', 'shown');</script>");
  // A link inside the movie's folder that points outside it.
  std::filesystem::create_symlink("/etc/hostname", inside + "/hostname-link");
  std::string html = R"(<script>
    const report = (name, value) => movie.setVariable(name, value);
    const attempt = (name, address) => fetch(address).then((r) => r.text())
        .then((t) => report(name, 'read:' + t), () => report(name, 'blocked'));
    attempt('file', 'file:///etc/hostname');
    attempt('parent', '../outside.txt');
    attempt('escaped', '%2e%2e/outside.txt');
    attempt('link', 'hostname-link');
    attempt('own', 'data.txt');
    attempt('data', 'data:text/plain,inline');
    attempt('blob', URL.createObjectURL(new Blob(['made here'])));
    attempt('server', 'SERVER/fetch');
    const xhr = new XMLHttpRequest();
    xhr.onload = () => report('xhr', 'read:' + xhr.responseText);
    xhr.onerror = () => report('xhr', 'blocked');
    try { xhr.open('GET', 'file:///etc/hostname'); xhr.send(); } catch (e) { report('xhr', 'blocked'); }
    new Image().src = 'SERVER/image';
    const style = document.createElement('link');
    style.rel = 'stylesheet';
    style.href = 'SERVER/style';
    document.head.appendChild(style);
    const script = document.createElement('script');
    script.src = 'SERVER/script';
    document.head.appendChild(script);
    const inner = document.createElement('iframe');
    inner.src = 'inner.html';
    document.documentElement.appendChild(inner);
    const frame = document.createElement('iframe');
    frame.src = 'SERVER/frame';
    document.documentElement.appendChild(frame);
    try { new WebSocket('SOCKET/socket'); } catch (e) {}
    try { navigator.sendBeacon('SERVER/beacon', 'x'); } catch (e) {}
    window.open('SERVER/window');
    setTimeout(() => { location.href = 'SERVER/navigate'; }, 100);
    setTimeout(() => report('alive', 'yes'), 800);
  </script>)";
  std::string base = server.Address("");
  // Every SERVER placeholder becomes the test server's base address.
  for (auto at = html.find("SERVER"); at != std::string::npos; at = html.find("SERVER")) {
    html.replace(at, 6, base);
  }
  // A base that starts with "http" loses those four letters and gains "ws", so the socket aims at
  // the same host and port over the WebSocket scheme.
  html.replace(html.find("SOCKET"), 6, "ws" + base.substr(4));
  WriteWholeFile(inside + "/movie.html", html);
  movie->LoadMovie(0, inside + "/movie.html");

  // alive is set 800 ms in. Its arrival also shows that the 100 ms navigation to the server did
  // not replace the page.
  ASSERT_TRUE(WaitFor("alive", "yes"));
  // File URLs, parent paths (plain or percent-encoded), the symlink, and fetch and XHR to outside
  // must all be refused.
  for (const char* name : {"file", "parent", "escaped", "link", "server", "xhr"}) {
    EXPECT_EQ(movie->GetVariable(name), "blocked") << name;
  }
  // What lies inside the movie's folder, data and blob URLs, and a frame loaded from the folder
  // still work.
  EXPECT_EQ(movie->GetVariable("own"), "read:own data");
  EXPECT_EQ(movie->GetVariable("data"), "read:inline");
  EXPECT_EQ(movie->GetVariable("blob"), "read:made here");
  EXPECT_EQ(movie->GetVariable("inner"), "shown");
  // Gives late requests (image, style, script, frame, socket, beacon, window) time to reach the
  // server before the set is checked.
  RunFor(500);
  std::lock_guard guard(lock);
  // On failure, the message names one of the requested paths.
  EXPECT_TRUE(requested.empty()) << *requested.begin();
}

TEST_F(MovieTest, AllControlsShareOneWebProcess) {
  std::vector<std::unique_ptr<platform::MovieControl>> more;
  // Three more movies and a browser control join the fixture's movie, five controls in all.
  for (int i = 0; i < 3; ++i) more.push_back(engine.CreateMovieControl(window));
  auto browser = engine.CreateBrowserControl(window);
  Load("<script>movie.setVariable('ready', '1');</script>");
  for (auto& other : more) other->LoadMovie(0, folder.File("movie.html"));
  browser->Navigate("about:blank");
  ASSERT_TRUE(WaitFor("ready", "1"));
  for (auto& other : more) {
    ASSERT_TRUE(RunUntil([&] { return other->GetVariable("ready") == "1"; }));
  }
  EXPECT_EQ(WebProcessCount(), 1);
}

}  // namespace

namespace {

// The example movie of the authors' guide, as printed there.
std::string GuideExample() {
  std::string guide = ReadWholeFile(SAVERHOST_DOCS "/movies.md");
  // Finds the first fenced html block; +8 skips the 8 characters of "```html\n". With no closing
  // fence, find gives npos and substr takes the rest of the file.
  auto start = guide.find("```html\n");
  // Empty when the guide has no such block; the test then fails on its getVariable check.
  if (start == std::string::npos) return {};
  start += 8;
  return guide.substr(start, guide.find("\n```", start) - start);
}

TEST_F(MovieTest, TheGuidesExampleMoviePlaysAsTheGuideSays) {
  std::vector<std::string> commands;
  movie->SetFSCommandHandler([&](const std::string& command, const std::string& args) {
    commands.push_back(command + "(" + args + ")");
  });
  std::string example = GuideExample();
  // An empty or wrong extraction fails here, with the extracted text shown.
  ASSERT_NE(example.find("movie.getVariable"), std::string::npos) << example;
  Load(example);
  movie->SetVariable("vs_Text", "Aries");
  ASSERT_TRUE(WaitFor("vs_Shown", "Aries"));
  movie->SetVariable("vs_Text", "Taurus");
  EXPECT_TRUE(WaitFor("vs_Shown", "Taurus"));
  // The click at 160,120 is expected to make the example send fscommand quit with no arguments.
  ASSERT_EQ(std::system("xdotool mousemove 160 120 click 1"), 0);
  EXPECT_TRUE(RunUntil([&] { return !commands.empty(); }));
  EXPECT_EQ(commands, std::vector<std::string>{"quit()"});
  // The quit command does not stop the movie by itself; the movie is still expected to end on its
  // own within 10 s.
  EXPECT_TRUE(movie->IsPlaying());
  EXPECT_TRUE(RunUntil([&] { return !movie->IsPlaying(); }, 10000));
}

}  // namespace
