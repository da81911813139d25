// What the web build asks of the browser, as functions the C++ side declares extern "C"
// (platform/web/web_platform.h): the page's local storage, Web Audio, new tabs, reduced motion,
// the live region, the page hooks.
// Texts cross as bytes: each byte is one character code 0-255, so any bytes survive storage.
mergeInto(LibraryManager.library, {
  $ZvBytes: {
    toString: function (ptr, len) {
      var s = '';
      for (var i = 0; i < len; i += 8192) {
        s += String.fromCharCode.apply(null, HEAPU8.subarray(ptr + i, ptr + Math.min(len, i + 8192)));
      }
      return s;
    },
    // A malloc'd copy of the string's bytes (its length in *lenOut), or 0 when a character
    // lies past 255 (not written by these functions).
    toHeap: function (s, lenOut) {
      var p = _malloc(s.length + 1);
      for (var i = 0; i < s.length; ++i) {
        var c = s.charCodeAt(i);
        if (c > 255) {
          _free(p);
          return 0;
        }
        HEAPU8[p + i] = c;
      }
      HEAP32[lenOut >> 2] = s.length;
      return p;
    },
  },

  // --- local storage ---
  zv_storage_usable: function () {
    try {
      var probe = 'zorvan:probe';
      window.localStorage.setItem(probe, '1');
      window.localStorage.removeItem(probe);
      return 1;
    } catch (e) {
      return 0;
    }
  },
  zv_storage_get__deps: ['$ZvBytes', 'malloc', 'free'],
  zv_storage_get: function (key, keyLen, lenOut) {
    var v = window.localStorage.getItem(ZvBytes.toString(key, keyLen));
    return v === null ? 0 : ZvBytes.toHeap(v, lenOut);
  },
  zv_storage_set__deps: ['$ZvBytes'],
  zv_storage_set: function (key, keyLen, value, valueLen, why, whyLen) {
    try {
      window.localStorage.setItem(ZvBytes.toString(key, keyLen), ZvBytes.toString(value, valueLen));
      return 1;
    } catch (e) {
      stringToUTF8(String((e && e.name) || e), why, whyLen);
      return 0;
    }
  },
  zv_storage_remove__deps: ['$ZvBytes'],
  zv_storage_remove: function (key, keyLen) {
    window.localStorage.removeItem(ZvBytes.toString(key, keyLen));
  },
  // The keys that start with the prefix, as one malloc'd block: each key's length (4 bytes,
  // little-endian) and bytes; the block's length in *lenOut.
  zv_storage_keys__deps: ['$ZvBytes', 'malloc'],
  zv_storage_keys: function (prefix, prefixLen, lenOut) {
    var want = ZvBytes.toString(prefix, prefixLen);
    var keys = [];
    var total = 0;
    for (var i = 0; i < window.localStorage.length; ++i) {
      var k = window.localStorage.key(i);
      if (k !== null && k.lastIndexOf(want, 0) === 0 && !/[^\u0000-\u00ff]/.test(k)) {
        keys.push(k);
        total += 4 + k.length;
      }
    }
    var p = _malloc(total + 1);
    var at = p;
    keys.forEach(function (k) {
      for (var b = 0; b < 4; ++b) HEAPU8[at + b] = (k.length >>> (8 * b)) & 255;
      at += 4;
      for (var j = 0; j < k.length; ++j) HEAPU8[at + j] = k.charCodeAt(j);
      at += k.length;
    });
    HEAP32[lenOut >> 2] = total;
    return p;
  },

  // --- sound ---
  // The audio context is made (or resumed) in the page's first touch, click or key press:
  // browsers let a page start sound only from such a gesture. Until then nothing plays.
  $ZvAudio: {
    context: null,
    clips: {},
    voices: {},
    nextVoice: 1,
    started: 0,  // voices started, for tests
    unlock: function () {
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return;
      if (!ZvAudio.context) ZvAudio.context = new Ctx();
      if (ZvAudio.context.state === 'suspended') ZvAudio.context.resume();
    },
  },
  zv_audio_listen__deps: ['$ZvAudio'],
  zv_audio_listen: function () {
    Module['zvAudio'] = ZvAudio;
    ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
      window.addEventListener(type, ZvAudio.unlock, true);
    });
  },
  zv_audio_ready__deps: ['$ZvAudio'],
  zv_audio_ready: function () {
    return ZvAudio.context !== null && ZvAudio.context.state === 'running' ? 1 : 0;
  },
  zv_audio_has_clip__deps: ['$ZvAudio'],
  zv_audio_has_clip: function (id) {
    return ZvAudio.clips[id] ? 1 : 0;
  },
  // Interleaved little-endian PCM (8 bits unsigned or 16 bits signed) into an AudioBuffer.
  zv_audio_add_clip__deps: ['$ZvAudio'],
  zv_audio_add_clip: function (id, samples, bytes, channels, rate, bits) {
    var frameBytes = channels * (bits / 8);
    var frames = Math.floor(bytes / frameBytes);
    if (frames <= 0) return 0;
    var buffer = ZvAudio.context.createBuffer(channels, frames, rate);
    for (var c = 0; c < channels; ++c) {
      var out = buffer.getChannelData(c);
      for (var f = 0; f < frames; ++f) {
        var at = samples + f * frameBytes + c * (bits / 8);
        out[f] = bits === 16 ? ((HEAPU8[at] | (HEAPU8[at + 1] << 8)) << 16 >> 16) / 32768
                             : (HEAPU8[at] - 128) / 128;
      }
    }
    ZvAudio.clips[id] = buffer;
    return 1;
  },
  zv_audio_play__deps: ['$ZvAudio'],
  zv_audio_play: function (id, volume, loop) {
    var buffer = ZvAudio.clips[id];
    if (!buffer || !ZvAudio.context) return 0;
    var ctx = ZvAudio.context;
    var source = ctx.createBufferSource();
    source.buffer = buffer;
    source.loop = loop !== 0;
    var gain = ctx.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(ctx.destination);
    var voice = ZvAudio.nextVoice++;
    ZvAudio.voices[voice] = source;
    source.onended = function () {
      delete ZvAudio.voices[voice];
    };
    source.start();
    ZvAudio.started += 1;
    return voice;
  },
  zv_audio_stop__deps: ['$ZvAudio'],
  zv_audio_stop: function (voice) {
    var source = ZvAudio.voices[voice];
    if (!source) return;
    delete ZvAudio.voices[voice];
    try {
      source.stop();
    } catch (e) {
    }
  },

  // --- web addresses: a new tab that gets no hold of this page ---
  // With noopener the browser hands back no window, opened or not: the address was handed on.
  zv_open_tab: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
  },

  // --- keeping the screen awake (the Screen Wake Lock API, where the browser has it) ---
  $ZvWake: {
    lock: null,
    wanted: false,
    listening: false,
    request: function () {
      if (!ZvWake.wanted || ZvWake.lock || !navigator.wakeLock || document.visibilityState !== 'visible') return;
      navigator.wakeLock.request('screen').then(function (lock) {
        ZvWake.lock = lock;
        lock.addEventListener('release', function () { ZvWake.lock = null; });
      }, function () {});
    },
  },
  zv_screen_awake__deps: ['$ZvWake'],
  zv_screen_awake: function (on) {
    ZvWake.wanted = on !== 0;
    if (!ZvWake.listening) {
      // The browser lets go of the lock when the page is hidden; it is asked for again.
      document.addEventListener('visibilitychange', ZvWake.request);
      ZvWake.listening = true;
    }
    if (ZvWake.wanted) {
      ZvWake.request();
    } else if (ZvWake.lock) {
      ZvWake.lock.release();
      ZvWake.lock = null;
    }
  },

  // --- less motion: the browser's prefers-reduced-motion, and each change of it ---
  zv_reduce_motion_watch: function (changed) {
    if (!window.matchMedia) return 0;
    var query = window.matchMedia('(prefers-reduced-motion: reduce)');
    var tell = function (e) { {{{ makeDynCall('vi', 'changed') }}}(e.matches ? 1 : 0); };
    if (query.addEventListener) {
      query.addEventListener('change', tell);
    } else if (query.addListener) {
      query.addListener(tell);
    }
    return query.matches ? 1 : 0;
  },

  // --- what the game says for a screen reader: the page's live region (index.html) ---
  // Each text is a new line of the region, so a screen reader reads each one, the same text
  // twice included; only the latest few are kept. The text is UTF-8.
  zv_announce: function (text, len) {
    var region = document.getElementById('announce');
    if (!region) return;
    var line = document.createElement('p');
    line.textContent = UTF8ToString(text, len);
    region.appendChild(line);
    while (region.childNodes.length > 3) region.removeChild(region.firstChild);
  },

  // --- typing and copying: a real field of the page (so a phone shows its keyboard), and the
  // Clipboard API where the browser allows it, else a field with the text selected to copy ---
  $ZvField: {
    input: null,
    tell: function (fn, text) {
      var n = lengthBytesUTF8(text) + 1;
      var p = _malloc(n);
      stringToUTF8(text, p, n);
      {{{ makeDynCall('vi', 'fn') }}}(p);
    },
    make: function (id, value) {
      var input = document.createElement('input');
      input.id = id;
      input.type = 'text';
      input.value = value;
      input.autocomplete = 'off';
      input.setAttribute('autocapitalize', 'off');
      input.setAttribute('autocorrect', 'off');
      input.spellcheck = false;
      // Over the game's own field of the panel (its place on the 1080 x 1920 reference canvas:
      // 820 x 130 at 760 from the top), so the panel's title and help stay in sight.
      input.style.cssText = 'position:fixed;left:50%;top:39.6%;height:6.8%;width:76%;' +
        'transform:translateX(-50%);box-sizing:border-box;font:2.8vh DejaVu Sans,sans-serif;' +
        'padding:0 12px;z-index:10;border:3px solid #f0e442;border-radius:8px;' +
        'background:#fff;color:#111;text-align:center';
      document.body.appendChild(input);
      return input;
    },
  },
  zv_field_open__deps: ['$ZvField', 'malloc'],
  zv_field_open: function (value, changed, submitted) {
    if (ZvField.input) ZvField.input.remove();
    var input = ZvField.input = ZvField.make('zorvan-code', UTF8ToString(value));
    input.setAttribute('aria-label', 'Code');
    input.addEventListener('input', function () { ZvField.tell(changed, input.value); });
    // The game's own key handlers (on the window) never see the field's keys: they would take
    // Backspace and the arrows from it.
    ['keyup', 'keypress'].forEach(function (type) {
      input.addEventListener(type, function (e) { e.stopPropagation(); });
    });
    input.addEventListener('keydown', function (e) {
      e.stopPropagation();
      if (e.key !== 'Enter') return;
      e.preventDefault();
      ZvField.tell(changed, input.value);
      {{{ makeDynCall('v', 'submitted') }}}();
    });
    input.focus();
  },
  zv_field_close__deps: ['$ZvField'],
  zv_field_close: function () {
    if (ZvField.input) ZvField.input.remove();
    ZvField.input = null;
  },
  zv_copy_text__deps: ['$ZvField'],
  zv_copy_text: function (text) {
    var value = UTF8ToString(text);
    var fallback = function () {
      var old = document.getElementById('zorvan-copy');
      if (old) old.remove();
      var input = ZvField.make('zorvan-copy', value);
      input.readOnly = true;
      input.setAttribute('aria-label', 'Copy this address');
      input.addEventListener('blur', function () { input.remove(); });
      input.focus();
      input.select();
    };
    if (navigator.clipboard && navigator.clipboard.writeText && window.isSecureContext) {
      navigator.clipboard.writeText(value).then(function () {
        if (Module['onCopied']) Module['onCopied'](value);
      }, fallback);
    } else {
      fallback();
    }
  },

  // --- the page ---
  // Called after the first frame is drawn, and with each frame's step and draw time in ms.
  zv_page_first_frame: function () {
    if (Module['onFirstFrame']) Module['onFirstFrame'](performance.now());
  },
  zv_page_frame_time: function (ms) {
    if (Module['onFrameTime']) Module['onFrameTime'](ms);
  },
  // The page's address without its query or fragment, as a malloc'd UTF-8 text.
  zv_page_address__deps: ['malloc'],
  zv_page_address: function () {
    var v = window.location.origin + window.location.pathname;
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  },
  // The page address's query parameter `name` as a malloc'd UTF-8 text, or 0.
  zv_page_query__deps: ['malloc'],
  zv_page_query: function (name) {
    var v = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  },
});
