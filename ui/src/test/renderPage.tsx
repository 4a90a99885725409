import { QueryClientProvider } from '@tanstack/react-query';
import { render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { createQueryClient } from '../frame/queryCache';

// The launcher's cache of remote reads, with failures shown at once rather than after its retries.
export function testQueryClient() {
  const client = createQueryClient();
  client.setDefaultOptions({ queries: { ...client.getDefaultOptions().queries, retry: false } });
  return client;
}

// Renders `page` at `path` of the route `pattern`, inside a router and the cache.
export function renderAt(path: string, pattern: string, page: ReactNode, client = testQueryClient()) {
  const view = render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={['/', path]}>
        <Routes>
          <Route path="/" element={<p>start page</p>} />
          <Route path={pattern} element={page} />
        </Routes>
      </MemoryRouter>
    </QueryClientProvider>,
  );
  return { ...view, client };
}
