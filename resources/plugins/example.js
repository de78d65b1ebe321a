// Example plug-in for Quovant. It runs in every frame of the game's pages once the page has
// loaded, in the page's own script world: what it declares at the top level belongs to the page.
//
// Try it with an alert rule ("Флэш-лист ..."): pattern  (\S+) приветствует  and plug-in call
// qvExampleGreeting('\1')  -- the call runs in the game's main window.

function qvExampleGreeting(targetName) {
  // Shows who greeted in the window title for a few seconds.
  var old = document.title;
  document.title = 'Привет от ' + String(targetName);
  setTimeout(function () { document.title = old; }, 5000);
}

// Marks the page so that you can see (with "Просмотр HTML кода") where plug-ins run.
document.documentElement.setAttribute('data-quovant-example', 'on');
