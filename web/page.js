// The page around the game: the loading bar while kelm.wasm and kelm.data arrive, the canvas's
// size, sound that starts with the first touch, and the game's messages on the console.
'use strict';
(function () {
  var body = document.body;
  var canvas = document.getElementById('canvas');
  var stage = document.getElementById('stage');
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var status = loading.querySelector('.status');

  // Bytes of each download, by name, as they arrive: the bar shows their sum.
  var downloads = {};
  function showProgress() {
    var got = 0;
    var total = 0;
    Object.keys(downloads).forEach(function (name) {
      got += downloads[name].got;
      total += downloads[name].total;
    });
    var percent = total > 0 ? Math.min(100, Math.round((100 * got) / total)) : 0;
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }
  function fail(text) {
    body.classList.add('failed');
    status.textContent = text;
  }

  // The page's query may carry the game's command line: ?args=--scene%20Level%20--level%200
  var query = new URLSearchParams(location.search);
  var args = (query.get('args') || '').split(' ').filter(function (word) {
    return word.length > 0;
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      // The game writes its errors as "kelm: ..."; everything else on stderr is a notice. An
      // error before the first frame (a bad ?args=, say) stopped the game: the page says so.
      if (/^kelm: /.test(text)) {
        console.error(text);
        if (!body.classList.contains('running')) fail(text.replace(/^kelm: /, 'The game cannot start: '));
      } else {
        console.warn(text);
      }
    },
    setStatus: function (text) {
      // emscripten reports the content's download as "Downloading data... (got/total)".
      var match = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (match) {
        downloads.data = { got: Number(match[1]), total: Number(match[2]) };
        showProgress();
      }
    },
    // The code's download, counted as it arrives, then compiled.
    instantiateWasm: function (imports, receive) {
      fetch('kelm.wasm')
        .then(function (response) {
          if (!response.ok) throw new Error('kelm.wasm: ' + response.status);
          var total = Number(response.headers.get('Content-Length')) || 0;
          downloads.wasm = { got: 0, total: total };
          if (!response.body || !total) return response.arrayBuffer();
          var reader = response.body.getReader();
          var chunks = [];
          function pump() {
            return reader.read().then(function (part) {
              if (part.done) return new Blob(chunks).arrayBuffer();
              chunks.push(part.value);
              downloads.wasm.got += part.value.length;
              showProgress();
              return pump();
            });
          }
          return pump();
        })
        .then(function (bytes) {
          status.textContent = 'Starting';
          return WebAssembly.instantiate(bytes, imports);
        })
        .then(function (result) {
          receive(result.instance, result.module);
        })
        .catch(function (error) {
          fail('The game cannot start: ' + error.message);
          console.error('kelm: ' + error.message);
        });
      return {};
    },
    // The box the game may draw in, in CSS pixels: the screen less its safe area.
    kelmStage: function () {
      return { width: Math.round(stage.clientWidth), height: Math.round(stage.clientHeight) };
    },
    kelmFirstFrame: function () {
      body.classList.add('running');
      body.dataset.started = String(Math.round(performance.now()));
    },
    // The scene on screen, for the page's own test and anyone who looks.
    kelmScene: function (name) {
      body.dataset.scene = name;
    },
    // What the game shows (its scene, buttons, hero and enemies on the page, its report).
    kelmLook: function () {
      return JSON.parse(window.Module.UTF8ToString(window.Module._kelm_look()));
    },
    onAbort: function (what) {
      fail('The game stopped: ' + what);
    },
  };

  // Browsers start sound only after a gesture: the first touch (or key) resumes SDL's context.
  function resumeSound() {
    var sdl = window.Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'running') {
      ['touchstart', 'touchend', 'pointerdown', 'keydown'].forEach(function (type) {
        removeEventListener(type, resumeSound, true);
      });
    }
  }
  ['touchstart', 'touchend', 'pointerdown', 'keydown'].forEach(function (type) {
    addEventListener(type, resumeSound, true);
  });

  // No page scrolling, zooming or long-press menus under the player's thumbs.
  ['touchstart', 'touchmove'].forEach(function (type) {
    canvas.addEventListener(type, function (event) {
      event.preventDefault();
    }, { passive: false });
  });
  // A phone turned sideways may go full screen on its first touch, where the browser allows it.
  if (screen.orientation && screen.orientation.lock && !navigator.webdriver) {
    addEventListener('touchend', function once() {
      removeEventListener('touchend', once, true);
      var element = document.documentElement;
      if (element.requestFullscreen && matchMedia('(pointer: coarse)').matches) {
        element.requestFullscreen().then(function () {
          return screen.orientation.lock('landscape');
        }).catch(function () {});
      }
    }, true);
  }
})();
