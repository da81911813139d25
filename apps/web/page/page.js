// The page around the game (apps/web/main.cpp): the module's settings, what the page shows
// while loading and after the game has ended or failed, the browser's back button as the game's
// back key, and the service worker that keeps the game for playing offline.
'use strict';
var note = document.getElementById('note');
function say(html) {
  note.innerHTML = html;
  note.hidden = html === '';
}

// The game's code, compiled as it arrives and off the page's thread: index.html has it on its way
// before this runs, and the game takes the compiled module over (Module.instantiateWasm).
function compileGame(url) {
  var bytes = function () {
    return fetch(url, { credentials: 'same-origin' }).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then(function (b) { return WebAssembly.compile(b); });
  };
  if (typeof WebAssembly.compileStreaming !== 'function') return bytes();
  // A server that does not call it application/wasm: compiled from its bytes.
  return WebAssembly.compileStreaming(fetch(url, { credentials: 'same-origin' })).catch(bytes);
}
var gameCode = typeof WebAssembly === 'object' ? compileGame('zorvan.wasm') : null;
if (gameCode) gameCode.catch(function () {});  // reported when the game asks for it

// What tests and measurements read: the time of the first frame (ms after navigation), the
// step-and-draw time of the latest frames, and how often the back button was pressed.
var zorvan = { firstFrame: null, frameTimes: [], ended: false, backs: 0 };

// The browser's back button is the game's back key (Escape: the open dialog's or panel's back,
// in a level the game's own "Exit?" dialog). The page keeps one history entry of its own above
// the one it was opened with; the back button leaves it, the page puts it back and tells the
// game, so the player stays on the page. (Chromium lets the back button skip an entry pushed
// without the player's touch; the player has touched the page by the time a back matters.)
var BACK_ENTRY = { zorvan: 'game' };
function keepBackEntry() {
  if (!history.state || history.state.zorvan !== BACK_ENTRY.zorvan) history.pushState(BACK_ENTRY, '');
}
window.addEventListener('popstate', function (e) {
  if (e.state && e.state.zorvan === BACK_ENTRY.zorvan) return;  // forward onto it again
  keepBackEntry();
  zorvan.backs += 1;
  if (!zorvan.ended && Module._zorvan_back) Module._zorvan_back();
});

var Module = {
  canvas: document.getElementById('canvas'),
  instantiateWasm: function (imports, done) {
    if (!gameCode) throw new Error('this browser runs no WebAssembly');
    gameCode.then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        done(instance, module);
      });
    }).catch(function (e) {
      say('The game could not start: ' + String(e).replace(/[<>&]/g, ''));
    });
    return {};
  },
  print: function (text) { console.log(text); },
  printErr: function (text) { console.log(text); },
  onFirstFrame: function (ms) {
    zorvan.firstFrame = ms;
    say('');
    keepBackEntry();
    // Registered once the game runs, so its files come from the browser's cache, not again
    // from the network.
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.log('[warning] the game cannot be kept for offline play: ' + e);
      });
    }
  },
  onFrameTime: function (ms) {
    zorvan.frameTimes.push(ms);
    if (zorvan.frameTimes.length > 600) zorvan.frameTimes.splice(0, 300);
  },
  onQuit: function () {
    zorvan.ended = true;
    say('The game has ended. <a href="">Play again</a>');
  },
  onAbort: function (what) {
    say('The game stopped (' + String(what).replace(/[<>&]/g, '') + '). <a href="">Reload</a>');
  },
};
window.addEventListener('error', function (e) {
  if (!zorvan.firstFrame) say('The game could not start: ' + String(e.message).replace(/[<>&]/g, ''));
});
