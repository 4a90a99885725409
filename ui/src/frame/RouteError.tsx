import { isRouteErrorResponse, Link, useRouteError } from 'react-router';
import './RouteError.css';

// Stands in place of the whole layout for a path that matches no route. Any other error is a broken
// screen and goes on to the render-error guard around the router.
export function RouteError() {
  const error = useRouteError();
  if (!isRouteErrorResponse(error)) throw error;
  return (
    <main className="route-error">
      <p className="route-error__status">{error.status}</p>
      <h1 className="route-error__title">{error.statusText || 'Not Found'}</h1>
      <p className="route-error__text">There is no page at this address.</p>
      <Link className="route-error__link" to="/">
        Back to the launcher
      </Link>
    </main>
  );
}
