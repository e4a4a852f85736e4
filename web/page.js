// The page around the game: the download's progress, one line of notice,
// its texts in the player's language, the URL's parameters as the game's
// command line, the font handed to the game, the safe area, the "turn your
// phone" sign, full screen, the phone's vibrator, the service worker that
// keeps the site for offline play, and the automation (window.tilefall).
(function () {
  'use strict';
  var files = window.tilefallFiles || { game: 'tilefall.js', wasm: 'tilefall.wasm', font: 'font.ttf' };
  var notice = document.getElementById('notice');
  var bar = document.querySelector('#bar > div');
  var loading = document.getElementById('loading');
  var canvas = document.getElementById('canvas');

  // The page's texts come from the game's table (the build puts its rows in
  // index.html): key -> { en, pt }, "{0}" standing for what is filled in.
  // Until the game runs they are in the device's language as the game picks
  // it (any Portuguese among the browser's languages); then in the one the
  // player reads in the game, which the game tells (tilefallLanguage).
  var texts = window.tilefallTexts || {};
  var browserLanguages = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                               : [navigator.language || ''];
  // The device's language as the game takes it (web::DeviceLocale reads it
  // here): any Portuguese among the browser's languages, else the first.
  window.tilefallDeviceLocale =
    browserLanguages.filter(function (l) { return /^pt/.test(l); })[0] || browserLanguages[0] || '';
  var language = /^pt/.test(window.tilefallDeviceLocale) ? 'pt' : 'en';
  function pageText(key, argument) {
    var row = texts[key];
    if (!row) {
      console.error('tilefall: the page has no text "' + key + '"');
      return key;
    }
    return row[language].replace('{0}', argument === undefined ? '' : String(argument));
  }
  // What the page shows, as keys and arguments, to show again in another language.
  var shown = { notice: null, offer: null };
  var showers = [];
  function showAgain() { showers.forEach(function (show) { show(); }); }

  // The loading screen stays until the game shows its first picture (the
  // canvas is black before), or until it stops with a notice.
  window.tilefallLoaded = function () { loading.style.display = 'none'; };
  // One line of notice: a text of the table by its key ("" clears it).
  window.tilefallNotice = function (key, argument) {
    shown.notice = key ? { key: key, argument: argument } : null;
    notice.textContent = key ? pageText(key, argument) : '';
    notice.style.display = key ? 'block' : 'none';
  };
  showers.push(function () { if (shown.notice) window.tilefallNotice(shown.notice.key, shown.notice.argument); });
  showers.push(function () {
    document.documentElement.lang = language;
    document.getElementById('turn-text').textContent = pageText('turnPhone');
  });
  // The game's language: at its start and whenever the player chooses one.
  window.tilefallLanguage = function (code) {
    if (!texts.turnPhone || !texts.turnPhone[code]) return;
    language = code;
    showAgain();
  };
  showAgain();

  // The site stays in the browser for offline play; a new build's worker
  // takes over at the next start, never under an open game.
  if ('serviceWorker' in navigator && window.location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('service worker: ' + e.message); });
    });
  }

  var touchScreen = window.matchMedia('(pointer: coarse)').matches;

  // The device's safe area as insets in CSS pixels [top, right, bottom, left],
  // and whether the "turn your phone" sign covers the game.
  var safe = document.getElementById('safe');
  var turn = document.getElementById('turn');
  window.tilefallInsets = [0, 0, 0, 0];
  window.tilefallTurned = false;
  function measure() {
    var r = safe.getBoundingClientRect();
    window.tilefallInsets = [r.top, window.innerWidth - r.right, window.innerHeight - r.bottom, r.left];
    window.tilefallTurned = window.getComputedStyle(turn).display !== 'none';
  }
  measure();
  window.addEventListener('resize', measure);
  window.addEventListener('orientationchange', measure);

  // The vibrator, where the phone has one (Android's browsers): a desktop
  // browser may define navigator.vibrate but has nothing to shake.
  var canVibrate = touchScreen && typeof navigator.vibrate === 'function';
  var repeatTimer = 0;
  window.tilefallVibrator = {
    available: function () { return canVibrate; },
    // Off/on durations starting with off (the game's form); repeat >= 0
    // plays the pattern again from that entry until cancel.
    pattern: function (durations, repeat) {
      if (!canVibrate) return;
      window.clearTimeout(repeatTimer);
      var web = [0].concat(durations);  // the browser's form starts with a vibration
      navigator.vibrate(web);
      if (repeat < 0 || repeat >= durations.length) return;
      var first = durations.reduce(function (a, b) { return a + b; }, 0);
      var again = durations.slice(repeat);
      var period = again.reduce(function (a, b) { return a + b; }, 0);
      if (period <= 0) return;
      var loop = function () {
        navigator.vibrate((repeat % 2 === 0 ? [0] : []).concat(again));
        repeatTimer = window.setTimeout(loop, period);
      };
      repeatTimer = window.setTimeout(loop, first);
    },
    once: function (ms) { if (canVibrate) navigator.vibrate(ms); },
    cancel: function () {
      window.clearTimeout(repeatTimer);
      if (canVibrate) navigator.vibrate(0);
    }
  };

  // Full screen: on a touch screen the first tap that starts play asks for
  // it and a portrait lock (the game calls this); on the desktop F toggles it.
  window.tilefallFullscreen = function () {
    if (!touchScreen || document.fullscreenElement || !document.documentElement.requestFullscreen) return;
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait').catch(function () {});
    }).catch(function () {});
  };
  window.tilefallLeftFullscreen = false;
  document.addEventListener('fullscreenchange', function () {
    if (!document.fullscreenElement) window.tilefallLeftFullscreen = true;
  });
  window.addEventListener('keydown', function (e) {
    if (touchScreen || e.repeat || (e.key !== 'f' && e.key !== 'F') || e.ctrlKey || e.metaKey || e.altKey) return;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  });

  // Without WebGL 2 the game cannot draw: say so, and download nothing more.
  if (!window.WebGL2RenderingContext || !document.createElement('canvas').getContext('webgl2')) {
    loading.style.display = 'none';
    window.tilefallNotice('noWebGl');
    return;
  }

  // ?seed=N&dt=S&date=YYYY-MM-DDTHH:MM:SS (the fixed-step mode), pathRun=K
  // (the first run lays the path of the seed's run K), plus
  // autoplay=1 (the bot plays) and hold=1 (frames run only through tilefall.advance).
  var params = new URLSearchParams(window.location.search);
  var args = [];
  [['seed', '--seed'], ['pathRun', '--path-run'], ['dt', '--dt'], ['date', '--date']].forEach(function (p) {
    if (params.has(p[0])) args.push(p[1], params.get(p[0]));
  });
  if (params.get('autoplay') === '1') args.push('--autoplay');
  if (params.get('hold') === '1') args.push('--hold');
  // A replay: ?replay=TEXT, or a shared link's #replay=TEXT (a fragment is
  // never sent to the server), TEXT being the recording as base64url.
  var hash = window.location.hash.indexOf('#replay=') === 0 ? window.location.hash.slice(8) : null;
  var replay = params.get('replay') || hash;
  if (replay) args.push('--replay', replay);

  window.Module = {
    canvas: canvas,
    arguments: args,
    locateFile: function (path) { return path === 'tilefall.wasm' ? files.wasm : path; },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) bar.style.width = (100 * parseFloat(m[1]) / parseFloat(m[3])) + '%';
    },
    preRun: [function () {
      Module.addRunDependency('font');
      fetch(files.font).then(function (r) {
        if (!r.ok) throw new Error('font.ttf: ' + r.status);
        return r.arrayBuffer();
      }).then(function (buf) {
        Module.tilefallFont = new Uint8Array(buf);
        Module.removeRunDependency('font');
      }).catch(function (e) {
        window.tilefallNotice('fontMissing', e.message);
      });
    }],
    // Everything is downloaded: the bar is full while the game starts under
    // it (the run dependencies, which setStatus counts, end with the font
    // and never report the last one done).
    onRuntimeInitialized: function () {
      bar.style.width = '100%';
      canvas.focus();
    },
    postRun: [function () { console.log('tilefall: running'); }]
  };

  // One offer at a time under the game, as a link: share the run just
  // played, or play the path a replay showed with its score to beat.
  var offer = document.createElement('a');
  offer.id = 'offer';
  offer.style.cssText = 'position:fixed;left:0;right:0;top:env(safe-area-inset-top);padding:8px 12px;' +
    'text-align:center;background:rgba(15,15,23,0.85);color:#ffbf00;display:none;text-decoration:none';
  document.body.appendChild(offer);
  // A text of the table by its key with its argument ("" takes the offer away).
  function offerLink(key, argument, href) {
    shown.offer = key ? { key: key, argument: argument, href: href } : null;
    offer.textContent = key ? pageText(key, argument) : '';
    offer.href = href;
    offer.style.display = key ? 'block' : 'none';
  }
  showers.push(function () { if (shown.offer) offerLink(shown.offer.key, shown.offer.argument, shown.offer.href); });
  function pageAddress() { return window.location.origin + window.location.pathname; }
  var challenge = params.get('challenge');
  if (challenge && !replay) window.tilefallNotice('scoreToBeat', challenge);
  // After a run (the cube fell) the run can be shared; after a replay, its path played.
  setInterval(function () {
    if (!Module.calledRun || params.get('hold') === '1') return;
    var info = JSON.parse(Module.ccall('tilefall_replay', 'string', [], []));
    if (info.replay) {
      if (info.over && !shown.offer) {
        offerLink('playPath', info.score,
                  pageAddress() + '?seed=' + info.seed + '&pathRun=' + info.pathRun +
                  '&challenge=' + info.score);
      }
      return;
    }
    var state = window.tilefall.state();
    if (state && state.playerState === 'Dead') {
      offerLink('shareRun', state.score, window.tilefall.shareLink());
    } else if (shown.offer) {
      offerLink('', '', '');
    }
  }, 500);
  // A recording dropped on the page is played, as its link would play it.
  function toLinkText(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i++) s += String.fromCharCode(bytes[i]);
    return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  window.addEventListener('dragover', function (e) { e.preventDefault(); });
  window.addEventListener('drop', function (e) {
    e.preventDefault();
    var file = e.dataTransfer && e.dataTransfer.files[0];
    if (!file) return;
    file.arrayBuffer().then(function (buf) {
      window.location.hash = 'replay=' + toLinkText(new Uint8Array(buf));
      window.location.reload();
    });
  });
  // The game itself, only once the browser can run it.
  var game = document.createElement('script');
  game.src = files.game;
  game.async = true;
  document.body.appendChild(game);

  window.tilefall = {
    // The session's recording as a link that replays it (the recording in the fragment).
    shareLink: function () {
      return pageAddress() + '#replay=' + Module.ccall('tilefall_recording', 'string', [], []);
    },
    // One command of the automation language; returns what it printed.
    command: function (line) { return Module.ccall('tilefall_command', 'string', ['string'], [line]); },
    // The game's state as an object.
    state: function () {
      var text = Module.ccall('tilefall_state', 'string', [], []);
      return text ? JSON.parse(text) : null;
    },
    // The state as the game prints it (one line of JSON).
    stateText: function () { return Module.ccall('tilefall_state', 'string', [], []); },
    // Runs n frames at once; returns how many ran.
    advance: function (n) { return Module.ccall('tilefall_advance', 'number', ['number'], [n]); },
    ready: function () { return !!(Module.calledRun); },
    // The audio context's state: "none" until the first gesture makes it, then "running".
    audioState: function () {
      return Module.tilefallAudioContext ? Module.tilefallAudioContext.state : 'none';
    }
  };
})();
