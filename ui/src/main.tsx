import { createRoot } from 'react-dom/client';
import { createBrowserRouter } from 'react-router';
import { persistQueryCache } from './frame/queryCache';
import { remoteReads } from './frame/remoteReads';
import { Root } from './frame/Root';
import { routes, startPath } from './frame/routes';
import { logScriptErrors } from './frame/scriptErrors';
import { adoptStyleNonce } from './frame/styleNonce';
import { listenToProgress } from './queue/progressStore';
import './styles/theme.css';

// Script load, before anything renders. The persisted stores read local storage as their modules load.
void persistQueryCache(remoteReads);
void listenToProgress();
logScriptErrors();
adoptStyleNonce();

const start = startPath(location.pathname);
if (start !== location.pathname) history.replaceState(history.state, '', start + location.search + location.hash);

function render() {
  const rootElement = document.getElementById('root');
  if (!rootElement) throw new Error('The page has no element with the id "root".');
  // No StrictMode: its doubled effects in development would send commands such as init to the core twice.
  createRoot(rootElement).render(<Root router={createBrowserRouter(routes)} queryClient={remoteReads} />);
}

// The overlay of the page's markup is drawn first: rendering the whole frame, with the style and layout
// of every page element, in the same task would hold the window's first frame back by a quarter of a
// second. A page that draws no frame (its window not shown) renders after a short wait all the same.
function renderAfterFirstFrame() {
  let rendered = false;
  const renderOnce = () => {
    if (rendered) return;
    rendered = true;
    render();
  };
  requestAnimationFrame(() => setTimeout(renderOnce));
  setTimeout(renderOnce, 500);
}

// The script may arrive before the document has been read to its end.
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', renderAfterFirstFrame, { once: true });
else renderAfterFirstFrame();
