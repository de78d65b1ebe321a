// window.external for the program's pages and the game's pages. Injected into every frame at
// document creation. Calls go to the program synchronously through prompt(): the message is a
// fixed marker and the JSON payload travels in the default value. The program decides per call
// whether the calling frame may use the object; everything here is only transport.
(function () {
  'use strict';
  var W = window;
  if (W.__qvExternalInstalled) return;
  var MARK = '__quovant_external__';

  function install(win) {
    if (!win || win.__qvExternalInstalled) return;
    var nativePrompt = win.prompt;
    var JSONp = win.JSON || JSON;
    try {
      Object.defineProperty(win, '__qvExternalInstalled', { value: true });
    } catch (e) { return; }

    function ask(obj) {
      var r;
      try { r = nativePrompt.call(win, MARK, JSONp.stringify(obj)); } catch (e) { return null; }
      if (r === null || r === undefined) return null;
      try { return JSONp.parse(r); } catch (e) { return null; }
    }

    var names = null;
    function known(name) {
      if (names === null) {
        names = Object.create(null);
        var r = ask({ k: 'names' });
        if (r && r.names) for (var i = 0; i < r.names.length; i++) names[r.names[i]] = true;
      }
      return names[name] === true;
    }
    function fail(name) {
      throw new TypeError("Object doesn't support this property or method: external." + String(name));
    }

    function text(v) { try { return String(v); } catch (e) { return ''; } }

    function chatText(el) {
      for (var e = el; e; e = e.parentNode) {
        if ((e.id && e.id === 'Chat') || (e.getAttribute && e.getAttribute('name') === 'Chat'))
          return text(e.innerText);
      }
      return '';
    }

    // Arguments become plain data: the program never sees page objects.
    function enc(v) {
      var t = typeof v;
      if (v === undefined) return { t: 'u' };
      if (v === null) return { t: 'z' };
      if (t === 'string') return { t: 's', v: v };
      if (t === 'number') return { t: 'n', v: isFinite(v) ? v : 0, s: text(v), f: isFinite(v) };
      if (t === 'boolean') return { t: 'b', v: v, s: text(v) };
      if (t === 'function') return { t: 'o', k: 'function', f: {}, i: [] };
      var o = { t: 'o', k: 'object', f: {}, i: [] };
      try {
        if (typeof Event !== 'undefined' && v instanceof win.Event || (v.type && ('clientX' in v || 'srcElement' in v))) {
          var el = v.srcElement || v.target || null;
          o.k = 'event';
          o.f.type = text(v.type);
          o.f.screenX = text(v.screenX | 0);
          o.f.screenY = text(v.screenY | 0);
          if (el && el.nodeType === 1) {
            o.f.tagName = text(el.tagName);
            o.f.innerHTML = text(el.innerHTML);
            o.f.innerText = text(el.innerText);
          }
          o.f.chat = el ? chatText(el) : '';
        } else if (v.nodeType === 1 || v.nodeType === 9) {
          o.k = 'element';
          var xml = '';
          try { xml = new win.XMLSerializer().serializeToString(v); } catch (e) { xml = text(v.outerHTML); }
          o.f.xml = xml;
          o.f.tagName = text(v.tagName || '');
        } else if (typeof v.length === 'number') {
          o.k = 'array';
          var n = Math.min(v.length >>> 0, 100000);
          for (var i = 0; i < n; i++) o.i.push(text(v[i]));
        }
      } catch (e) { /* an object that cannot be read goes as an empty object */ }
      return o;
    }

    // Property bags: one JavaScript object per program object, refilled on every answer, with
    // case-insensitive reads.
    var bags = Object.create(null);
    function bag(r) {
      var b = bags[r.id];
      if (!b) {
        b = { data: Object.create(null), names: [] };
        b.proxy = new Proxy({}, {
          get: function (t, k) {
            if (typeof k !== 'string') return undefined;
            if (k === 'toString' || k === 'valueOf') return function () { return '[object]'; };
            var e = b.data[k.toLowerCase()];
            if (e === undefined) return undefined;
            return (e !== null && typeof e === 'object') ? bag(e) : e;
          },
          has: function (t, k) { return typeof k === 'string' && (k.toLowerCase() in b.data); },
          ownKeys: function () { return b.names.slice(); },
          getOwnPropertyDescriptor: function (t, k) {
            if (typeof k === 'string' && (k.toLowerCase() in b.data))
              return { value: b.proxy[k], enumerable: true, configurable: true };
            return undefined;
          },
          set: function () { return true; }
        });
        bags[r.id] = b;
      }
      b.data = Object.create(null);
      b.names = [];
      var p = r.p || [];
      for (var i = 0; i < p.length; i++) {
        b.data[String(p[i][0]).toLowerCase()] = p[i][1];
        b.names.push(String(p[i][0]));
      }
      return b.proxy;
    }

    function dec(r) {
      if (!r) return undefined;
      switch (r.t) {
        case 's': return r.v;
        case 'i': return r.v;
        case 'o': return bag(r);
        case 'x':
          try { return new win.DOMParser().parseFromString(r.v, 'text/xml'); } catch (e) { return null; }
        default: return undefined;
      }
    }

    function call(name, args) {
      var a = [];
      for (var i = 0; i < args.length; i++) a.push(enc(args[i]));
      var r = ask({ k: 'call', m: name, a: a });
      if (!r || !r.ok) fail(name);
      return dec(r.r);
    }

    // A member works both as a method (external.LoggedAs()) and as a property read
    // (var s = external.LoggedAs; document.write(s)).
    function member(name) {
      var f = function () { return call(name, Array.prototype.slice.call(arguments)); };
      var value = function () { return call(name, []); };
      return new Proxy(f, {
        get: function (t, k) {
          if (k === Symbol.toPrimitive) {
            return function (hint) {
              var v = value();
              if (v !== null && typeof v === 'object') return hint === 'number' ? NaN : '[object]';
              if (v === undefined) return hint === 'number' ? NaN : '';
              return v;
            };
          }
          if (k === 'toString') return function () { var v = value(); return v === undefined ? '' : String(v); };
          if (k === 'valueOf') return function () { return value(); };
          if (typeof k === 'symbol') return t[k];
          if (k === 'call' || k === 'apply' || k === 'bind' || k === 'length' || k === 'name' || k === 'prototype')
            return t[k];
          var v = value();
          if (v !== null && typeof v === 'object') return v[k];
          if (typeof v === 'string' && k === 'length') return v.length;
          return undefined;
        }
      });
    }

    var members = Object.create(null);
    var external = new Proxy({}, {
      get: function (t, k) {
        if (typeof k === 'symbol') return undefined;
        if (k === 'toString' || k === 'valueOf') return function () { return '[object External]'; };
        if (!known(k)) {
          if (k === 'then' || k === 'toJSON' || k === 'constructor') return undefined;
          fail(k);
        }
        return members[k] || (members[k] = member(k));
      },
      has: function (t, k) { return typeof k === 'string' && known(k); },
      set: function () { return true; }
    });
    try {
      Object.defineProperty(win, 'external', { value: external, configurable: false, enumerable: true, writable: false });
    } catch (e) { /* already fixed by the page */ }

    // Frame reports: the program learns that a frame completed and may answer with script
    // for this frame to run in itself.
    function report(kind) {
      var r = ask({ k: 'frame', e: kind, href: text(win.location.href), name: text(win.name || ''), top: win === win.top });
      if (r && r.run) {
        try { (0, win.eval)(r.run); } catch (e) { /* a failing script does not stop the page */ }
      }
    }
    win.addEventListener('load', function () { report('load'); });

    // Frames made by script (about:blank iframes, window.open('')) do not get the injected
    // script; give them the object when the page reaches into them.
    function wrapGetter(proto, prop) {
      try {
        var d = Object.getOwnPropertyDescriptor(proto, prop);
        if (!d || !d.get) return;
        var g = d.get;
        Object.defineProperty(proto, prop, {
          configurable: true, enumerable: d.enumerable,
          get: function () {
            var v = g.call(this);
            try {
              var w = v && (v.defaultView || v);
              if (w && w !== win && !w.__qvExternalInstalled && String(w.location.href) === 'about:blank') install(w);
            } catch (e) { /* another origin: it has its own copy */ }
            return v;
          }
        });
      } catch (e) { }
    }
    try {
      wrapGetter(win.HTMLIFrameElement.prototype, 'contentWindow');
      wrapGetter(win.HTMLIFrameElement.prototype, 'contentDocument');
      wrapGetter(win.HTMLFrameElement.prototype, 'contentWindow');
      var nativeOpen = win.open;
      win.open = function () {
        var w = nativeOpen.apply(win, arguments);
        try { if (w && !w.__qvExternalInstalled && String(w.location.href) === 'about:blank') install(w); } catch (e) { }
        return w;
      };
    } catch (e) { }
  }

  install(W);
})();
