// The movie runtime: gives a movie document its `movie` object and carries calls both ways
// between the movie and the host. Injected at document start as a function of the host's state,
// whose variable names and values come base64-encoded.
(init) => {
  'use strict';
  const channel = window.webkit.messageHandlers.saverhostMovie;
  const send = (message) => channel.postMessage(Object.assign({generation: init.generation}, message));
  const decode = (base64) =>
      new TextDecoder().decode(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
  const variables = new Map(init.names.map((name, i) => [decode(name), decode(init.values[i])]));
  let playing = init.playing;
  let loop = init.loop;
  let applied = init.sequence;
  let watch = 0;

  // Finished animations without a fill leave document.getAnimations(), but Play and Rewind must
  // still reach them, so every animation seen is kept until it is cancelled.
  const known = new Set();
  const collect = () => {
    for (const a of document.getAnimations()) known.add(a);
    for (const a of known) if (a.playState === 'idle') known.delete(a);
    return [...known];
  };
  // Transitions answer the pointer and do not make up the movie's length.
  const timesTheMovie = (a) => !(a instanceof CSSTransition) && a.effect !== null &&
      Number.isFinite(a.effect.getComputedTiming().endTime);
  const report = () => send({kind: 'state', playing, applied});
  const fire = (type, detail) => window.dispatchEvent(new CustomEvent(type, {detail}));

  const pauseAll = () => { for (const a of collect()) if (a.playState === 'running') a.pause(); };
  const resumeAll = () => {
    for (const a of collect()) if (a.playState === 'paused' || a.playState === 'finished') a.play();
  };
  const rewindAll = () => {
    for (const a of collect()) {
      a.currentTime = 0;
      if (playing) a.play(); else a.pause();
    }
  };

  const reachEnd = () => {
    if (loop) {
      rewindAll();
      watchEnd();
      return;
    }
    playing = false;
    report();
  };
  // The movie ends when every finite animation has finished; one started as the last one ends
  // (in the same frame) keeps it going.
  const watchEnd = () => {
    const token = ++watch;
    if (!playing) return;
    const finite = collect().filter(timesTheMovie);
    if (finite.length === 0) return;
    const current = () => token === watch && playing;
    Promise.all(finite.map((a) => a.finished)).then(() => {
      if (!current()) return;
      requestAnimationFrame(() => {
        if (!current()) return;
        if (collect().some((a) => timesTheMovie(a) && a.playState !== 'finished')) watchEnd();
        else reachEnd();
      });
    }, () => { if (current()) watchEnd(); });
  };
  // New animations follow the movie's state: paused while it is stopped, watched while it plays.
  const follow = () => { if (playing) watchEnd(); else pauseAll(); };

  const setPlaying = (on) => {
    playing = on;
    if (on) {
      resumeAll();
      watchEnd();
    } else {
      ++watch;
      pauseAll();
    }
  };
  const host = {
    variable(name, value) {
      variables.set(name, value);
      fire('variable', {name, value});
    },
    play() { setPlaying(true); fire('play'); },
    stop() { setPlaying(false); fire('stop'); },
    rewind() {
      rewindAll();
      if (playing) watchEnd();
      fire('rewind');
    },
    loop(name, value) { loop = value === '1'; },
  };
  Object.defineProperty(window, '__saverhostHost', {
    value: (command, name, value, sequence) => {
      host[command](name, value);
      applied = sequence;
      if (command === 'play' || command === 'stop') report();
    },
  });

  Object.defineProperty(window, 'movie', {
    enumerable: true,
    value: Object.freeze({
      getVariable: (name) => variables.get(String(name)) ?? '',
      setVariable(name, value) {
        name = String(name);
        value = String(value);
        variables.set(name, value);
        send({kind: 'variable', name, value});
      },
      fscommand(command, args) {
        send({kind: 'fscommand', command: String(command ?? ''), args: String(args ?? '')});
      },
      play() { setPlaying(true); report(); },
      stop() { setPlaying(false); report(); },
    }),
  });

  document.addEventListener('animationstart', follow, true);
  document.addEventListener('transitionstart', follow, true);
  window.addEventListener('load', follow);
  requestAnimationFrame(() => send({kind: 'frame'}));
  send({kind: 'ready'});
}
