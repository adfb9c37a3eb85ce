// The horoscope movie: shows the title and reading the host sets, moves the shown day, lets
// the user pick a birthday and sign, and sends searches. Ends after one calm minute.
"use strict";
(function () {
  const SIGNS = [
    ["Aries", "\u2648"], ["Taurus", "\u2649"], ["Gemini", "\u264A"], ["Cancer", "\u264B"],
    ["Leo", "\u264C"], ["Virgo", "\u264D"], ["Libra", "\u264E"], ["Scorpio", "\u264F"],
    ["Sagittarius", "\u2650"], ["Capricorn", "\u2651"], ["Aquarius", "\u2652"], ["Pisces", "\u2653"],
  ];
  const MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
                  "September", "October", "November", "December"];
  // February keeps its 29th: a birthday is not tied to a year.
  const DAYS_IN_MONTH = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];
  // Last day (month * 100 + day) of each sign, starting with Capricorn's January part.
  const SIGN_ENDS = [[119, 9], [218, 10], [320, 11], [419, 0], [520, 1], [620, 2], [722, 3],
                     [822, 4], [922, 5], [1022, 6], [1121, 7], [1221, 8], [1231, 9]];

  const host = window.movie;
  const $ = (id) => document.getElementById(id);

  function variable(name) {
    return String(host.getVariable(name) || "");
  }
  function index(name, count) {
    const value = parseInt(variable(name), 10);
    return value >= 0 && value < count ? value : 0;
  }
  function signForBirthday(month, day) {
    const code = (month + 1) * 100 + (day + 1);
    return SIGN_ENDS.find(([last]) => code <= last)[1];
  }

  function showTitle() {
    $("title").textContent = variable("vs_Title") || "Your reading for today";
  }
  function showReading() {
    $("reading").textContent = variable("vs_Reading");
  }
  function showSign() {
    const [name, glyph] = SIGNS[index("vs_Sign", 12)];
    $("glyph").textContent = glyph + "\uFE0E";
    $("sign-name").textContent = name;
  }
  function showLogo() {
    const path = variable("SearchLogo");
    const logo = $("search-logo");
    logo.hidden = path === "";
    if (path === "") return;
    // The logo sits in the content folder beside the movie; try its own name there too.
    logo.onerror = () => {
      logo.onerror = () => { logo.hidden = true; };
      logo.src = path.split("/").pop();
    };
    logo.src = path.startsWith("/") ? "file://" + encodeURI(path) : path;
  }

  // Birthday and sign picker.
  function fillOptions(select, texts) {
    const chosen = select.selectedIndex;
    select.replaceChildren(...texts.map((text, i) => new Option(text, String(i))));
    select.selectedIndex = Math.min(Math.max(chosen, 0), texts.length - 1);
  }
  function fillDays() {
    const days = DAYS_IN_MONTH[$("birth-month").selectedIndex];
    fillOptions($("birth-day"), Array.from({ length: days }, (_, i) => String(i + 1)));
  }
  function followBirthday() {
    fillDays();
    $("birth-sign").selectedIndex =
        signForBirthday($("birth-month").selectedIndex, $("birth-day").selectedIndex);
  }
  function openPicker(firstRun) {
    $("picker-title").textContent = firstRun ? "Welcome" : "Your birthday and sign";
    $("picker-intro").textContent = firstRun
        ? "Choose your birthday to see your own reading. The sign follows it; you may change it."
        : "Choose your birthday; the sign follows it, and you may change it.";
    $("picker-cancel").hidden = firstRun;
    $("birth-month").selectedIndex = index("vs_BirthMonth", 12);
    fillDays();
    $("birth-day").selectedIndex = Math.min(index("vs_BirthDay", 31), $("birth-day").length - 1);
    $("birth-sign").selectedIndex = index("vs_Sign", 12);
    $("picker").hidden = false;
    $("birth-month").focus();
  }
  function closePicker() {
    $("picker").hidden = true;
  }
  function storeSign(event) {
    event.preventDefault();
    host.setVariable("vs_BirthMonth", String($("birth-month").selectedIndex));
    host.setVariable("vs_BirthDay", String($("birth-day").selectedIndex));
    host.setVariable("vs_Sign", String($("birth-sign").selectedIndex));
    host.fscommand("changesign", "");
    closePicker();
    showSign();
  }

  function showDay(day) {
    for (const button of document.querySelectorAll("[data-day]"))
      button.classList.toggle("current", button.dataset.day === day);
    host.fscommand(day, "");
  }
  function search(event) {
    event.preventDefault();
    const text = $("search-text").value.trim();
    if (text !== "") host.fscommand("search", text);
  }

  // "/" goes to the search box, as on many web pages, unless the user is typing elsewhere.
  function focusSearch(event) {
    if (event.key !== "/" || !$("picker").hidden) return;
    const typing = document.activeElement;
    if (typing && (typing.tagName === "INPUT" || typing.tagName === "SELECT")) return;
    event.preventDefault();
    $("search-text").focus();
  }

  // Until the user asks for the controls (the module binds the I key), they do not answer:
  // the search box says how to reach them.
  function showInteractive() {
    $("search-text").placeholder = variable("vs_Interactive") === "1"
        ? "Search the web" : "Press I to search or to pick a day";
  }

  const shown = {
    vs_Title: showTitle, vs_Reading: showReading, vs_Sign: showSign, SearchLogo: showLogo,
    vs_Interactive: showInteractive,
    vs_NeedSign: () => { if (variable("vs_NeedSign") === "1") openPicker(true); },
  };

  function start() {
    if (variable("vs_Text") === "") host.setVariable("vs_Text", "Horoscope");
    fillOptions($("birth-month"), MONTHS);
    fillOptions($("birth-sign"), SIGNS.map(([name]) => name));
    Object.values(shown).forEach((show) => show());
    window.addEventListener("variable", (event) => {
      const show = shown[event.detail.name];
      if (show) show();
    });
    $("birth-month").addEventListener("change", followBirthday);
    $("birth-day").addEventListener("change", followBirthday);
    $("picker-form").addEventListener("submit", storeSign);
    $("picker-cancel").addEventListener("click", closePicker);
    $("open-picker").addEventListener("click", () => openPicker(false));
    for (const button of document.querySelectorAll("[data-day]"))
      button.addEventListener("click", () => showDay(button.dataset.day));
    $("search").addEventListener("submit", search);
    document.addEventListener("keydown", focusSearch);
    $("quit").addEventListener("click", () => host.fscommand("quit", ""));
    // The minute is up: let the rotation go on.
    $("progress").addEventListener("animationend", () => host.stop());
  }

  start();
})();
