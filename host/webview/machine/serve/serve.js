// The page of webview --serve: shows the window as the server draws it and tells the server
// what the person does. No script of the window's page runs here: the server runs them and
// sends back the window's new picture, static markup shown in frames of this page.
"use strict";
(() => {
  const $ = (id) => document.getElementById(id);
  let version = 0;
  let busy = false;
  // The element under the pointer, by frame.
  const hovered = { win: null, dlg: null };
  let opened = false;
  const queue = [];

  async function post(path, params) {
    const r = await fetch(path, { method: "POST", body: new URLSearchParams(params) });
    return r.json();
  }

  // One action at a time, in the order the person took them; a hover still waiting is
  // dropped when the pointer has already left again.
  function act(params) {
    const last = queue[queue.length - 1];
    if (params.kind === "leave" && last && last.kind === "hover" && last.id === params.id) {
      queue.pop();
    } else {
      queue.push(params);
    }
    pump();
  }

  async function pump() {
    if (busy || !queue.length) return;
    busy = true;
    const p = queue.shift();
    try {
      show(await post("/action", p));
    } catch (e) {
      // The server went away; the poll says so.
    }
    busy = false;
    pump();
  }

  async function poll() {
    for (;;) {
      try {
        const r = await fetch("/state?after=" + version);
        show(await r.json());
      } catch (e) {
        document.title = "webview (not connected)";
        await new Promise((done) => setTimeout(done, 1000));
      }
    }
  }

  // The file list's row that a node is, as `render` draws the list: a table or a list view.
  function row(n) {
    if (n.tagName === "TR" && n.closest("table.webview-list"))
      return Array.from(n.closest("table").rows).filter((r) => !r.querySelector("th")).indexOf(n);
    if (n.classList.contains("lv-row"))
      return Array.from(n.parentElement.children).filter((r) => r.classList.contains("lv-row")).indexOf(n);
    return -1;
  }

  // What a click on a node names in the command language: a file list row, an element's
  // id, the link or button showing a text; on the window's own bars, Back and the address.
  function named(node) {
    for (let n = node; n && n.nodeType === 1; n = n.parentElement) {
      const i = row(n);
      if (i >= 0) return { item: i };
      // The caption's buttons: minimise, maximise, and close, the last.
      if (n.classList.contains("w-cb"))
        return Array.from(n.parentElement.querySelectorAll(".w-cb")).pop() === n ? { kind: "close" } : null;
      if (n.classList.contains("w-tool"))
        return n.innerText.trim() === "Back" ? { kind: "back" } : null;
      if (n.id === "webview-address-bar") return { kind: "address" };
      if (n.id.startsWith("webview-")) return null;
      if (n.id) return { id: n.id };
      if (n.tagName === "A") return { id: "link:" + n.innerText.trim() };
      if (n.tagName === "BUTTON") return { id: "button:" + n.innerText.trim() };
      if (n.tagName === "INPUT" && (n.type === "button" || n.type === "submit"))
        return { id: "button:" + n.value };
    }
    return null;
  }

  function modifiers(e) {
    return { ctrl: e.ctrlKey || e.metaKey ? "1" : "0", shift: e.shiftKey ? "1" : "0" };
  }

  function keys(e) {
    const field = e.target && /^(INPUT|TEXTAREA|SELECT)$/.test(e.target.tagName);
    if (e.key === "F5") {
      e.preventDefault();
      act({ kind: "refresh" });
    } else if ((e.altKey && e.key === "ArrowLeft") || (e.key === "Backspace" && !field)) {
      e.preventDefault();
      act({ kind: "back" });
    }
  }

  // The window's and the dialog's frames take the person's actions the same way: commands
  // act on the innermost window. While a dialog or a box is up the window takes none.
  function wire(doc, frame) {
    const on = (type, handler) => doc.addEventListener(type, (e) => {
      if (frame === "win" && !$("modal").hidden) return e.preventDefault();
      handler(e);
    });
    on("click", (e) => {
      const n = named(e.target);
      const t = e.target;
      // A text field takes the focus and the caret; all else is for the host to decide.
      if (!textField(t)) e.preventDefault();
      if (!n || e.detail > 1) return; // a double click's second click is the dblclick
      if (n.kind === "address") {
        $("address").focus();
        $("address").select();
      } else if (n.kind) {
        act({ kind: n.kind });
      } else if ("item" in n) {
        act(Object.assign({ kind: "item", item: n.item }, modifiers(e)));
      } else {
        act({ kind: "click", id: n.id });
      }
    });
    on("dblclick", (e) => {
      const n = named(e.target);
      if (!n || n.kind) return;
      if ("item" in n) act({ kind: "itemdbl", item: n.item });
      else act({ kind: "dblclick", id: n.id });
    });
    on("contextmenu", (e) => {
      e.preventDefault();
      const n = named(e.target);
      if (n && "id" in n) act({ kind: "rclick", id: n.id });
      else if (n) act(Object.assign({ kind: "item", item: n.item }, modifiers(e)));
    });
    on("mouseover", (e) => {
      const n = named(e.target);
      const id = n && "id" in n ? n.id : null;
      if (id === hovered[frame]) return;
      if (hovered[frame]) act({ kind: "leave", id: hovered[frame] });
      hovered[frame] = id;
      if (id) act({ kind: "hover", id });
    });
    on("mouseleave", () => {
      if (hovered[frame]) act({ kind: "leave", id: hovered[frame] });
      hovered[frame] = null;
    });
    on("change", (e) => {
      const t = e.target;
      if (t.id && /^(INPUT|TEXTAREA)$/.test(t.tagName) && !/^(checkbox|radio)$/.test(t.type))
        act({ kind: "type", id: t.id, text: t.value });
    });
    doc.addEventListener("submit", (e) => e.preventDefault());
    on("keydown", keys);
  }

  // A frame shows its picture: the first by loading it, the next ones in place, so that the
  // focus and the scrolled places stay.
  const shown = new Map();
  function picture(frame, html, width, height) {
    frame.style.width = width + "px";
    frame.style.height = height + "px";
    if (shown.get(frame) === html) return;
    shown.set(frame, html);
    const doc = frame.contentDocument;
    if (!frame.dataset.wired || !doc || !doc.documentElement) {
      frame.onload = () => {
        frame.dataset.wired = "1";
        wire(frame.contentDocument, frame.id);
      };
      frame.srcdoc = html;
      return;
    }
    const focused = doc.activeElement && doc.activeElement.id;
    // What is being typed in a field is the person's until it changes; the host has not seen it.
    const typing = textField(doc.activeElement) && {
      value: doc.activeElement.value,
      host: doc.activeElement.defaultValue,
      start: doc.activeElement.selectionStart,
      end: doc.activeElement.selectionEnd,
    };
    const scrolled = [];
    doc.querySelectorAll("[id], .filelist").forEach((n) => {
      if (n.scrollTop || n.scrollLeft) scrolled.push([n.id, n.className, n.scrollTop, n.scrollLeft]);
    });
    const next = new DOMParser().parseFromString(html, "text/html");
    doc.replaceChild(doc.adoptNode(next.documentElement), doc.documentElement);
    for (const [id, cls, top, left] of scrolled) {
      const n = id ? doc.getElementById(id) : doc.querySelector("." + cls.split(" ")[0]);
      if (n) {
        n.scrollTop = top;
        n.scrollLeft = left;
      }
    }
    const f = focused && doc.getElementById(focused);
    if (f) f.focus();
    if (f && typing && textField(f) && f.defaultValue === typing.host) {
      f.value = typing.value;
      f.setSelectionRange(typing.start, typing.end);
    }
  }

  function textField(n) {
    return !!n && ((n.tagName === "INPUT" && /^(text|password)$/.test(n.type)) || n.tagName === "TEXTAREA");
  }

  function list(id, items) {
    $(id).replaceChildren(...(items.length ? items : ["none"]).map((t) => {
      const li = document.createElement("li");
      li.textContent = t;
      return li;
    }));
  }

  function showBox(b) {
    $("box").hidden = !b;
    if (!b) return;
    $("boxTitle").textContent = b.kind === "ScriptError" ? "Internet Explorer Script Error" : b.title;
    $("boxText").textContent = b.text;
    $("boxInput").hidden = !b.input;
    if (b.input) $("boxInput").value = b.value;
    $("boxButtons").replaceChildren(...b.buttons.map((name) => {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = name;
      button.addEventListener("click", async () => {
        $("box").hidden = true;
        show(await post("/answer", { button: name, text: $("boxInput").value }));
      });
      return button;
    }));
    const def = Array.from($("boxButtons").children).find((n) => n.textContent === b.default);
    (b.input ? $("boxInput") : def).focus();
  }

  function show(s) {
    if (!s || !s.version || s.version <= version) return;
    version = s.version;
    document.title = s.open ? s.title + " - webview" : "webview";
    $("closed").hidden = s.open;
    $("win").hidden = !s.open;
    if (s.open) picture($("win"), s.window, s.width, s.height);
    $("dialog").hidden = !s.dialog;
    if (s.dialog) picture($("dlg"), s.dialog.html, s.dialog.width, s.dialog.height);
    const boxUp = !$("box").hidden;
    if (!s.box || !boxUp) showBox(s.box);
    // A window that a dialog or a box covers, and a dialog that has gone, have no element
    // under the pointer any more (the pointer never left it as far as the page knows).
    const modal = !!(s.dialog || s.box);
    if (modal) hovered.win = null;
    if (!s.dialog) hovered.dlg = null;
    $("modal").hidden = !modal;
    if (document.activeElement !== $("address")) $("address").value = s.location || "";
    list("errors", s.errors);
    list("boxes", s.boxes);
    list("runs", s.runs);
    list("registry", s.registry);
    const c = $("console");
    c.textContent = s.console.join("\n");
    c.scrollTop = c.scrollHeight;
    $("record").textContent = s.record ? "Recording to " + s.record : "Not recording";
    if (!opened) {
      opened = true;
      sized();
    }
  }

  // The browser's window sized: the Explorer window follows.
  let sizing = 0;
  function sized() {
    clearTimeout(sizing);
    sizing = setTimeout(() => {
      // The whole area, with any scroll bars that a larger window gave it.
      const a = $("area").getBoundingClientRect();
      act({ kind: "resize", width: Math.floor(a.width), height: Math.floor(a.height) });
    }, 200);
  }

  $("go").addEventListener("submit", (e) => {
    e.preventDefault();
    act({ kind: "open", text: $("address").value });
    $("address").blur();
  });
  $("cmd").addEventListener("submit", (e) => {
    e.preventDefault();
    act({ kind: "command", text: $("command").value });
    $("command").value = "";
  });
  $("back").addEventListener("click", () => act({ kind: "back" }));
  $("refresh").addEventListener("click", () => act({ kind: "refresh" }));
  document.addEventListener("keydown", (e) => {
    if (e.target !== $("command") && e.target !== $("address") && e.target !== $("boxInput")) keys(e);
  });
  $("boxInput").addEventListener("keydown", (e) => {
    if (e.key === "Enter") $("boxButtons").firstChild.click();
  });
  window.addEventListener("resize", sized);
  act({ kind: "screen", width: screen.width, height: screen.availHeight });
  poll();
})();
