// webview --serve driven by a real browser: headless Chromium through the DevTools protocol
// on a pipe, with no package beyond Node itself. On a machine that the setup has just run
// on, the browser installs the template, opens a folder with it, selects files by clicking
// and by a specification, and opens and closes the help dialog; after each step what the
// page shows is checked against the host's own reads, typed into the page's command field.
// A page of another origin cannot drive the server, and the session's recording, replayed
// by `webview MACHINE FILE`, gives the same answers.
//
// usage: node browser_test.js WEBVIEW CALYRA-SETUP CALYRA-SETUP-EXE WORK-DIR
"use strict";
const { spawn, spawnSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const path = require("path");

const [webview, setupCommand, setupExe, work] = process.argv.slice(2);
const browserExe = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find((p) => fs.existsSync(p));

function skip(why) {
  // Under test.sh a test that cannot run fails.
  console.log((process.env.CALYRA_REQUIRE_BUILT ? "FAIL: " : "SKIP: ") + why);
  process.exit(process.env.CALYRA_REQUIRE_BUILT ? 1 : 77);
}
if (!browserExe) skip("no Chromium installed");
if (!fs.existsSync(setupExe)) skip("no " + setupExe + ": build the win32 preset");

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
let failures = 0;
function check(what, got, want) {
  const ok = JSON.stringify(got) === JSON.stringify(want);
  if (!ok) failures++;
  console.log((ok ? "ok   " : "FAIL ") + what + (ok ? "" : "\n       got  " + JSON.stringify(got) + "\n       want " + JSON.stringify(want)));
}

// The browser, spoken to over fds 3 and 4: one JSON message per NUL-ended chunk.
class Browser {
  constructor(dir) {
    const args = ["--headless=new", "--remote-debugging-pipe", "--user-data-dir=" + dir,
      "--no-first-run", "--no-default-browser-check", "--disable-gpu", "--disable-extensions",
      "--disable-background-networking", "--disable-sync", "--window-size=1400,900", "about:blank"];
    // As root Chromium runs only without its sandbox.
    if (process.getuid() === 0) args.unshift("--no-sandbox");
    this.proc = spawn(browserExe, args, { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });
    this.next = 0;
    this.calls = new Map();
    let data = Buffer.alloc(0);
    this.proc.stdio[4].on("data", (chunk) => {
      data = Buffer.concat([data, chunk]);
      for (let end; (end = data.indexOf(0)) >= 0; data = data.subarray(end + 1)) {
        const m = JSON.parse(data.subarray(0, end).toString());
        const call = this.calls.get(m.id);
        if (!call) continue;
        this.calls.delete(m.id);
        if (m.error) call.fail(new Error(call.method + ": " + m.error.message));
        else call.done(m.result);
      }
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = ++this.next;
    this.proc.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + "\0");
    return new Promise((done, fail) => this.calls.set(id, { done, fail, method }));
  }
  async tab(url) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const tab = new Tab(this, sessionId);
    await tab.send("Page.enable");
    await tab.send("Emulation.setDeviceMetricsOverride", { width: 1400, height: 900, deviceScaleFactor: 1, mobile: false });
    await tab.send("Page.navigate", { url });
    return tab;
  }
}

// The file list's rows as the window's picture draws them (a table, or a list view), with
// their names and whether they are selected.
const rowsJs = `(doc) => Array.from(doc.querySelectorAll("table.webview-list tr, .lv-row"))
  .filter((r) => !r.querySelector("th"))
  .map((r) => ({ row: r, name: (r.querySelector(".lv-name") || r.cells[0]).innerText.trim(),
                 selected: r.classList.contains("sel") || r.classList.contains("lv-sel") }))`;

class Tab {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
  }
  send(method, params) {
    return this.browser.send(method, params, this.sessionId);
  }
  async js(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(expression + ": " + JSON.stringify(r.exceptionDetails));
    return r.result.value;
  }
  // The expression's value once it is true; until then it may also fail (a page loading).
  async until(what, expression, ms = 15000) {
    let error = "";
    for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
      try {
        const v = await this.js(expression);
        if (v) return v;
      } catch (e) {
        error = ": " + e.message;
      }
    }
    throw new Error("timed out waiting for " + what + error);
  }
  // The middle of an element, in the page's coordinates: in the window's frame ("win"), the
  // dialog's ("dlg"), or the page itself (null). "row:NAME" is the file list's row of NAME.
  async where(frame, selector) {
    return this.until(selector, `(() => {
      const f = ${JSON.stringify(frame)} && document.getElementById(${JSON.stringify(frame)});
      const doc = f ? f.contentDocument : document;
      const s = ${JSON.stringify(selector)};
      const e = !doc ? null : s.startsWith("row:") ? (${rowsJs})(doc).find((r) => r.name === s.slice(4))?.row
                                                  : doc.querySelector(s);
      if (!e) return null;
      e.scrollIntoView({ block: "nearest" });
      const o = f ? f.getBoundingClientRect() : { left: 0, top: 0 };
      const r = e.getBoundingClientRect();
      if (!r.width) return null;
      return { x: o.left + r.left + r.width / 2, y: o.top + r.top + r.height / 2 };
    })()`);
  }
  async click(frame, selector, { ctrl = false, shift = false, count = 1, button = "left" } = {}) {
    const { x, y } = await this.where(frame, selector);
    const modifiers = (ctrl ? 2 : 0) | (shift ? 8 : 0);
    await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", x, y, modifiers });
    for (let n = 1; n <= count; n++) {
      await this.send("Input.dispatchMouseEvent", { type: "mousePressed", x, y, button, clickCount: n, modifiers });
      await this.send("Input.dispatchMouseEvent", { type: "mouseReleased", x, y, button, clickCount: n, modifiers });
    }
  }
  async key(key, code, keyCode, text) {
    await this.send("Input.dispatchKeyEvent", { type: "keyDown", key, code, windowsVirtualKeyCode: keyCode, text });
    await this.send("Input.dispatchKeyEvent", { type: "keyUp", key, code, windowsVirtualKeyCode: keyCode });
  }
  // Clicks into a field, selects what it holds and types over it.
  async type(frame, selector, text) {
    await this.click(frame, selector);
    await this.js(`(() => {
      const f = ${JSON.stringify(frame)} && document.getElementById(${JSON.stringify(frame)});
      (f ? f.contentDocument : document).querySelector(${JSON.stringify(selector)}).select();
    })()`);
    await this.send("Input.insertText", { text });
  }
  // A read of the host, typed into the page's command field: its answer lines.
  async read(command) {
    const before = await this.js(`document.getElementById("console").textContent.split("\\n").length`);
    await this.type(null, "#command", command);
    await this.key("Enter", "Enter", 13, "\r");
    // The answer comes with the line, once the runner has gone on to the next.
    return this.until("the answer to " + command, `(() => {
      const lines = document.getElementById("console").textContent.split("\\n").slice(${before});
      const at = lines.indexOf("> " + ${JSON.stringify(command)});
      if (at < 0 || at + 1 >= lines.length) return null;
      const after = lines.slice(at + 1);
      const end = after.findIndex((l) => l.startsWith("> "));
      return (end < 0 ? after : after.slice(0, end)).join("\\n");
    })()`);
  }
  async open(place) {
    await this.type(null, "#address", place);
    await this.key("Enter", "Enter", 13, "\r");
  }
  // What the window's frame shows.
  shown(selector, frame = "win") {
    return this.js(`(() => {
      const e = document.getElementById(${JSON.stringify(frame)}).contentDocument.querySelector(${JSON.stringify(selector)});
      return e ? e.innerText.trim() : null;
    })()`);
  }
  selectedRows() {
    return this.js(`(${rowsJs})(document.getElementById("win").contentDocument)
      .filter((r) => r.selected).map((r) => r.name).join(", ")`);
  }
  async screenshot(file) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(file, Buffer.from(data, "base64"));
    console.log("screenshot " + file);
  }
}

function request(port, options, body) {
  return new Promise((done, fail) => {
    const r = http.request({ host: "127.0.0.1", port, ...options }, (res) => {
      let text = "";
      res.on("data", (c) => (text += c));
      res.on("end", () => done({ status: res.statusCode, text }));
    });
    r.on("error", fail);
    r.end(body);
  });
}

function run(args) {
  const r = spawnSync(webview, args, { encoding: "utf8" });
  if (r.status !== 0) throw new Error("webview " + args.join(" ") + ": " + r.stdout + r.stderr);
  return r.stdout;
}

async function main() {
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });
  const machine = path.join(work, "machine");
  const setup = spawnSync(setupCommand, ["--machine", machine, "--exe", setupExe, "--fast"], { encoding: "utf8" });
  if (setup.status !== 0) throw new Error("setup: " + setup.stdout + setup.stderr);
  fs.writeFileSync(path.join(work, "files.cmd"), [
    "mkdir C:\\Data\\Sub", "file C:\\Data\\a.txt alpha", "file C:\\Data\\b.txt bravo",
    "file C:\\Data\\notes.txt hello", "file C:\\Data\\report.doc words", ""].join("\n"));
  run([machine, path.join(work, "files.cmd")]);
  fs.cpSync(machine, path.join(work, "before"), { recursive: true });

  const record = path.join(work, "session.cmd");
  const server = spawn(webview, ["--serve", machine, "--record", record], { stdio: ["ignore", "pipe", "inherit"] });
  const port = await new Promise((done, fail) => {
    let out = "";
    server.stdout.on("data", (c) => {
      out += c;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) done(Number(m[1]));
    });
    server.on("exit", () => fail(new Error("the server ended: " + out)));
  });
  console.log("serving on port " + port);
  const browser = new Browser(path.join(work, "profile"));
  try {
    const tab = await browser.tab(`http://127.0.0.1:${port}/`);
    await tab.until("the window", `document.getElementById("win").contentDocument?.querySelector("table.webview-list, .lv")`);
    check("the window shows C:\\ at first", await tab.read("location"), "C:\\");

    // The setup folder: install, answering its two message boxes in the page.
    await tab.open("C:\\Program Files\\Calyras Webview Setup");
    await tab.where("win", "#aInstall");
    await tab.click("win", "#aInstall");
    await tab.until("the restart question", `!document.getElementById("box").hidden && document.getElementById("boxText").textContent.includes("Files copied")`);
    check("the box offers", await tab.js(`Array.from(document.querySelectorAll("#boxButtons button")).map((b) => b.textContent)`), ["Yes", "No"]);
    await tab.click(null, "#boxButtons button:nth-child(2)");
    await tab.until("the later box", `!document.getElementById("box").hidden && document.getElementById("boxText").textContent.includes("restart your computer later")`);
    await tab.click(null, "#boxButtons button");
    await tab.until("the boxes closed", `document.getElementById("box").hidden && document.getElementById("boxes").children.length === 2`);
    check("the panel lists the boxes as the host does", await tab.js(`Array.from(document.querySelectorAll("#boxes li")).map((l) => l.textContent).join("\\n")`), await tab.read("boxes"));
    const persist = "HKCR\\Directory\\shellex\\ExtShellFolderViews\\{5984FFE0-28D4-11CF-AE66-08002B2E1262}\\PersistMoniker";
    check("the template is registered", (await tab.read("reg " + persist)).startsWith("REG_SZ file://"), true);
    check("the panel shows the registry written", await tab.js(`Array.from(document.querySelectorAll("#registry li")).some((l) => l.textContent.includes("Classes\\\\Directory\\\\shellex\\\\ExtShellFolderViews") && l.textContent.endsWith("= REG_SZ file://%webdir%\\\\Calyra.htt"))`), true);

    // A folder with the template: the file list and the left pane.
    await tab.open("C:\\Data");
    await tab.where("win", "#aShowHelp");
    check("the window shows the folder", await tab.read("location"), "C:\\Data");
    check("the page's title is the window's", await tab.js("document.title"), (await tab.read("title")) + " - webview");

    // Selecting in the file list: a click, a ctrl-click, a shift-click.
    const row = (name) => "row:" + name;
    await tab.click("win", row("b.txt"));
    check("a click selects the file", await tab.read("selection"), "b.txt");
    check("the list shows the selection", await tab.selectedRows(), "b.txt");
    check("the left pane names it as the host does", await tab.shown("#spnName"), await tab.read("text spnName"));
    await tab.click("win", row("report.doc"), { ctrl: true });
    check("a ctrl-click adds", await tab.read("selection"), "b.txt, report.doc");
    await tab.click("win", row("a.txt"), { shift: true });
    check("a shift-click selects the range", await tab.read("selection"), "a.txt, b.txt, notes.txt, report.doc");
    check("the list shows the range", await tab.selectedRows(), "a.txt, b.txt, notes.txt, report.doc");
    await tab.click("win", row("report.doc"));
    check("a click selects one again", await tab.read("selection"), "report.doc");
    check("the list shows it", await tab.selectedRows(), "report.doc");

    // Selection by specification: the command panel, two fields and Select.
    await tab.click("win", "#aSelectSelectToggle");
    check("the command panel shows", await tab.read("visible txtExtension"), "yes");
    await tab.type("win", "#txtFilename", "*");
    await tab.type("win", "#txtExtension", "txt");
    await tab.click("win", "#bSelect");
    check("Select adds the files of the specification", await tab.read("selection"), "a.txt, b.txt, notes.txt, report.doc");
    check("the field holds what was typed", await tab.read("attr txtExtension value"), "txt");
    check("the field shows it", await tab.js(`document.getElementById("win").contentDocument.getElementById("txtExtension").value`), "txt");
    await tab.click("win", "#bUnselect");
    check("Unselect takes them away", await tab.read("selection"), "report.doc");
    check("the list shows what is left", await tab.selectedRows(), "report.doc");

    // A double click opens a folder; the window's Back button and F5.
    await tab.click("win", row("Sub"), { count: 2 });
    check("a double click opens the folder", await tab.until("the folder", `(() => {
      const d = document.getElementById("win").contentDocument;
      return d && d.querySelector("#webview-address, #aShowHelp") && document.getElementById("address").value === ${JSON.stringify("C:\\Data\\Sub")};
    })()`) && (await tab.read("location")), "C:\\Data\\Sub");
    await tab.click("win", "#webview-toolbar .w-tool");
    check("Back goes back", await tab.read("location"), "C:\\Data");
    await tab.click("win", "#aShowHelp", { button: "right" });
    await tab.key("F5", "F5", 116);
    check("F5 loads the view afresh", await tab.read("selection"), "(nothing selected)");

    // The browser's window sized: the Explorer window follows.
    await tab.send("Emulation.setDeviceMetricsOverride", { width: 1300, height: 850, deviceScaleFactor: 1, mobile: false });
    const area = await tab.until("the new size", `(() => {
      const a = document.getElementById("area").getBoundingClientRect();
      return a.height === 850 && [Math.floor(a.width), Math.floor(a.height)];
    })()`);
    await sleep(400);
    check("the window takes the browser's size", (await tab.read("window")).split(" ")[0], area[0] + "x" + area[1]);
    check("the frame shows it", await tab.js(`document.getElementById("win").style.width`), area[0] + "px");

    // The help dialog, in a box over the window, and its Close button.
    await tab.click("win", "#aShowHelp");
    await tab.until("the dialog", `!document.getElementById("dialog").hidden && document.getElementById("dlg").contentDocument?.querySelector("#Page1")`);
    check("commands go to the dialog", (await tab.read("attr document URL")).endsWith("CalyraHelp.html"), true);
    check("the dialog's caption is its title", await tab.shown(".w-caption", "dlg"), await tab.read("title"));
    await tab.screenshot(path.join(work, "help-dialog.png"));
    await tab.click("dlg", "input[value=Close]");
    await tab.until("the dialog closed", `document.getElementById("dialog").hidden && document.getElementById("modal").hidden`);
    check("back in the folder window", (await tab.read("attr document URL")).toLowerCase().endsWith("calyra.htt"), true);
    check("no script errors", await tab.read("errors"), "(no script errors)");
    await tab.screenshot(path.join(work, "window.png"));

    // Another origin: a page served elsewhere posts an action; nothing reaches the window.
    const other = http.createServer((req, res) => {
      res.setHeader("Content-Type", "text/html");
      res.end(`<script>fetch("http://127.0.0.1:${port}/action", { method: "POST", mode: "no-cors",
        body: new URLSearchParams({ kind: "command", text: "echo from another site" }) })
        .finally(() => { document.title = "sent"; });</script>`);
    }).listen(0, "127.0.0.1");
    await new Promise((done) => other.on("listening", done));
    const evil = await browser.tab(`http://127.0.0.1:${other.address().port}/`);
    await evil.until("the other page's post", `document.title === "sent"`);
    other.close();
    const bad = [
      ["Origin of another site", { method: "POST", path: "/action", headers: { Origin: "http://evil.example", "Content-Type": "application/x-www-form-urlencoded" } }],
      ["Host of another name", { method: "GET", path: "/state", headers: { Host: "evil.example:" + port } }],
      ["POST without Origin", { method: "POST", path: "/action", headers: { "Content-Type": "application/x-www-form-urlencoded" } }],
      ["a file by path", { method: "GET", path: "/../../etc/passwd" }],
    ];
    for (const [what, options] of bad) {
      const r = await request(port, options, "kind=command&text=echo+refused");
      check(what + " is refused", r.status === 403 || r.status === 404, true);
    }
    check("the page's own request passes", (await request(port, { method: "GET", path: "/serve.css" })).status, 200);
    check("nothing from another origin ran", await tab.read("echo done"), "done");
    const live = await tab.js(`document.getElementById("console").textContent`);
    check("the console holds no foreign command", /from another site|refused/.test(live), false);

    // The recording replays to the same answers on the machine as it was.
    server.kill("SIGTERM");
    await new Promise((done) => server.on("exit", done));
    const recorded = fs.readFileSync(record, "utf8");
    check("the recording has the person's answers", /^answer No$/m.test(recorded) && /^select report\.doc$/m.test(recorded) && /^type txtExtension txt$/m.test(recorded) &&
      /^open C:\\Data\\Sub$/m.test(recorded) && /^back$/m.test(recorded) && /^refresh$/m.test(recorded) && /^rclick aShowHelp$/m.test(recorded), true);
    const answers = live.split("\n").filter((l) => !l.startsWith("> ") && !l.startsWith("(not done"));
    check("no line of the session was bad", answers.filter((l) => l.startsWith("error:")), []);
    const replayed = run([path.join(work, "before"), record]).split("\n").filter((l) => l !== "");
    check("the replay gives the same answers", replayed, answers);
  } finally {
    browser.proc.kill();
    server.kill("SIGTERM");
  }
  console.log(failures ? failures + " failed" : "all passed");
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.log("FAIL " + e.stack);
  process.exit(1);
});
