// The page around the game: the download's progress, one line of notice,
// the URL's parameters as the game's command line, the font handed to the
// game's file system, and the automation (window.tilefall).
(function () {
  'use strict';
  var notice = document.getElementById('notice');
  var bar = document.querySelector('#bar > div');
  var loading = document.getElementById('loading');
  var canvas = document.getElementById('canvas');

  window.tilefallNotice = function (text) {
    notice.textContent = text;
    notice.style.display = text ? 'block' : 'none';
  };

  // Without WebGL 2 the game cannot draw: say so, and download nothing more.
  if (!window.WebGL2RenderingContext || !document.createElement('canvas').getContext('webgl2')) {
    loading.style.display = 'none';
    window.tilefallNotice('Tilefall needs WebGL 2, which this browser does not offer here. ' +
                          'Open the game in another browser, or turn on hardware acceleration ' +
                          'in this browser\'s settings and reload the page.');
    return;
  }

  // ?seed=N&dt=S&date=YYYY-MM-DDTHH:MM:SS (the fixed-step mode), plus
  // autoplay=1 (the bot plays) and hold=1 (frames run only through tilefall.advance).
  var params = new URLSearchParams(window.location.search);
  var args = [];
  [['seed', '--seed'], ['dt', '--dt'], ['date', '--date']].forEach(function (p) {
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
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) bar.style.width = (100 * parseFloat(m[1]) / parseFloat(m[3])) + '%';
    },
    preRun: [function () {
      Module.addRunDependency('font');
      fetch('font.ttf').then(function (r) {
        if (!r.ok) throw new Error('font.ttf: ' + r.status);
        return r.arrayBuffer();
      }).then(function (buf) {
        Module.FS.mkdir('/assets');
        Module.FS.writeFile('/assets/font.ttf', new Uint8Array(buf));
        Module.removeRunDependency('font');
      }).catch(function (e) {
        window.tilefallNotice('The game could not load its font (' + e.message + '); reload the page.');
      });
    }],
    onRuntimeInitialized: function () {
      loading.style.display = 'none';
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
  function offerLink(text, href) {
    offer.textContent = text;
    offer.href = href;
    offer.style.display = text ? 'block' : 'none';
  }
  function pageAddress() { return window.location.origin + window.location.pathname; }
  var challenge = params.get('challenge');
  if (challenge && !replay) window.tilefallNotice('Score to beat: ' + challenge);
  // After a run (the cube fell) the run can be shared; after a replay, its path played.
  setInterval(function () {
    if (!Module.calledRun || params.get('hold') === '1') return;
    var info = JSON.parse(Module.ccall('tilefall_replay', 'string', [], []));
    if (info.replay) {
      if (info.over && !offer.textContent) {
        offerLink('Play this path: score ' + info.score + ' to beat',
                  pageAddress() + '?seed=' + info.seed + '&challenge=' + info.score);
      }
      return;
    }
    var state = window.tilefall.state();
    if (state && state.playerState === 'Dead') {
      offerLink('Share this run (score ' + state.score + ')', window.tilefall.shareLink());
    } else if (offer.textContent) {
      offerLink('', '');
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
  game.src = 'tilefall.js';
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
    // The audio context's state: "suspended" until the first gesture, then "running".
    audioState: function () {
      return (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx) ? AL.currentCtx.audioCtx.state : 'none';
    }
  };
})();
